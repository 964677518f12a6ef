#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/server_time_source.h"
#include "platform/result.h"
#include "platform/text_codec.h"

namespace tx {

// The session key keeps this many characters of the login reply's `sessionkey`.
inline constexpr size_t kSessionKeyChars = 40;

// What a login hands to every later request. Set as one unit, never changed piece by piece.
struct SessionSnapshot {
    std::string userId;
    // The first 40 characters of the login reply's `sessionkey`.
    std::string sessionKey;
    // Keys every `auth` value; a secret that never reaches a log.
    std::string signingKey;
    // The first three and the last three characters of the session key.
    std::string sessionTag;
};

// The first 40 characters (not bytes) of a login reply's `sessionkey` field.
std::string SessionKeyFromField(std::string_view sessionKeyField);

// The first three characters of `sessionKey` followed by its last three; a key shorter than
// six characters gives overlapping parts, an empty key an empty tag.
std::string SessionTagOf(std::string_view sessionKey);

// The session values of this process: empty until the first login, replaced whole by every
// later one. Readable from any thread while a login replaces them; a reader sees either the old
// set or the new one, never a mix.
class SessionValues {
  public:
    SessionValues(const ServerTimeSource& clock, const TextCodec& codec);

    // After a successful login: the reply's `userid`, its whole `sessionkey` field (the first 40
    // characters are kept) and the session signing key derived from it.
    void set(std::string userId, std::string_view sessionKeyField, std::string signingKey);

    std::shared_ptr<const SessionSnapshot> snapshot() const;
    std::string userId() const;
    std::string sessionKey() const;
    std::string SessionTag() const;

    // The `mytime` of a new request: the server time now in decimal.
    std::string MyTime() const;

    // The 40-character `auth` value of `signingText`: HMAC-SHA1 of the narrow text keyed with the
    // first 40 bytes of the narrow session signing key (the whole key when it is shorter).
    Result<std::string> Authenticate(std::string_view signingText) const;

  private:
    const ServerTimeSource& clock_;
    const TextCodec& codec_;
    mutable std::mutex mutex_;
    std::shared_ptr<const SessionSnapshot> current_;
};

}  // namespace tx
