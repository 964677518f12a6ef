#pragma once

#include <string>
#include <string_view>

namespace tx {

// The text an `auth` value is computed over; each request uses one kind.
enum class SigningTextKind {
    // "userid=%s&mytime=%s"
    UserAndTime,
    // "userid=%s&mytime=%s&integration_type=%s"
    UserTimeAndIntegration,
    // The body from its first "userid=" up to just before "&auth=".
    BodySection,
    // The whole body before "&auth=".
    WholeBody,
    // A text given with the request.
    FixedText,
};

// What a request signs: the kind and the values that kind needs. `myTime` must be the same text
// as the body's `mytime`.
struct SigningTextSource {
    SigningTextKind kind = SigningTextKind::BodySection;
    std::string myTime;
    std::string integrationType;
    std::string fixedText;
};

std::string UserAndTimeSigningText(std::string_view userId, std::string_view myTime);

std::string UserTimeAndIntegrationSigningText(std::string_view userId, std::string_view myTime,
                                              std::string_view integrationType);

// From the first "userid=" up to just before the first "&auth=" after it (to the end when there
// is none); empty when the body has no "userid=".
std::string BodySectionSigningText(std::string_view body);

// The body before its first "&auth=" (the whole body when there is none).
std::string WholeBodySigningText(std::string_view body);

// The signing text of a request with this user id and `body` (the body up to "&auth=").
std::string SigningTextFor(const SigningTextSource& source, std::string_view userId,
                           std::string_view body);

}  // namespace tx
