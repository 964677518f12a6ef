#include "protocol/session_values.h"

#include <utility>

#include "foundation/digests.h"
#include "foundation/utf8_sequence.h"

namespace tx {
namespace {

// The byte offset just after the first `count` characters of `text` (its size when shorter).
size_t OffsetAfterChars(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t chars = 0; chars < count && pos < text.size(); ++chars) {
        pos += DecodeUtf8At(text, pos).length;
    }
    return pos;
}

// The byte offset where the last `count` characters of `text` begin (0 when it is shorter).
size_t OffsetOfLastChars(std::string_view text, size_t count) {
    size_t total = 0;
    for (size_t pos = 0; pos < text.size(); pos += DecodeUtf8At(text, pos).length) {
        ++total;
    }
    return total <= count ? 0 : OffsetAfterChars(text, total - count);
}

}  // namespace

std::string SessionKeyFromField(std::string_view sessionKeyField) {
    return std::string(
        sessionKeyField.substr(0, OffsetAfterChars(sessionKeyField, kSessionKeyChars)));
}

std::string SessionTagOf(std::string_view sessionKey) {
    constexpr size_t kPartChars = 3;
    std::string tag(sessionKey.substr(0, OffsetAfterChars(sessionKey, kPartChars)));
    tag += sessionKey.substr(OffsetOfLastChars(sessionKey, kPartChars));
    return tag;
}

SessionValues::SessionValues(const ServerTimeSource& clock, const TextCodec& codec)
    : clock_(clock), codec_(codec), current_(std::make_shared<const SessionSnapshot>()) {}

void SessionValues::set(std::string userId, std::string_view sessionKeyField,
                        std::string signingKey) {
    SessionSnapshot next;
    next.userId = std::move(userId);
    next.sessionKey = SessionKeyFromField(sessionKeyField);
    next.signingKey = std::move(signingKey);
    next.sessionTag = SessionTagOf(next.sessionKey);
    auto shared = std::make_shared<const SessionSnapshot>(std::move(next));
    std::lock_guard lock(mutex_);
    current_ = std::move(shared);
}

std::shared_ptr<const SessionSnapshot> SessionValues::snapshot() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::string SessionValues::userId() const {
    return snapshot()->userId;
}

std::string SessionValues::sessionKey() const {
    return snapshot()->sessionKey;
}

std::string SessionValues::SessionTag() const {
    return snapshot()->sessionTag;
}

std::string SessionValues::MyTime() const {
    return std::to_string(clock_.serverNow());
}

Result<std::string> SessionValues::Authenticate(std::string_view signingText) const {
    const std::string narrowKey = codec_.narrow(snapshot()->signingKey);
    return HmacSha1Hex(codec_.narrow(signingText), SigningKeyPrefix(narrowKey));
}

}  // namespace tx
