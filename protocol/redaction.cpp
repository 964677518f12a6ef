#include "protocol/redaction.h"

#include <array>

#include "foundation/ascii_text.h"

namespace tx {
namespace {

// Fields whose values are secrets: login and web page tokens, request digests, session and
// signing keys, storage credentials, passwords and the signatures of pre-signed addresses.
constexpr std::array<std::string_view, 17> kSecretFields = {
    "token",      "auth",          "sessionkey",    "signingkey",      "key",
    "password",   "password2",     "proxypassword", "bucketkey",       "s3bucketkey",
    "storagekey", "uploadtoken",   "signature",     "x-amz-signature", "x-amz-security-token",
    "authtoken",  "s3tokenstring",
};

constexpr std::string_view kMask = "***";

bool StartsAField(std::string_view text, size_t pos) {
    if (pos == 0) {
        return true;
    }
    const char before = text[pos - 1];
    return before == '&' || before == '?' || before == '\r' || before == '\n';
}

bool EndsAValue(char c) {
    return c == '&' || c == '\r' || c == '\n' || c == ' ' || c == '"';
}

bool IsSecretField(std::string_view name) {
    for (std::string_view secret : kSecretFields) {
        if (EqualsIgnoringCase(name, secret)) {
            return true;
        }
    }
    return false;
}

// Where the value that starts at `pos` ends.
size_t ValueEnd(std::string_view text, size_t pos) {
    while (pos < text.size() && !EndsAValue(text[pos])) {
        ++pos;
    }
    return pos;
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t equals = text.find('=', pos);
        if (equals == std::string_view::npos) {
            break;
        }
        // The name is the text before "=" back to the nearest field start.
        size_t nameStart = equals;
        while (nameStart > pos && !StartsAField(text, nameStart)) {
            --nameStart;
        }
        const bool secret = StartsAField(text, nameStart) && nameStart < equals &&
                            IsSecretField(text.substr(nameStart, equals - nameStart));
        out.append(text.substr(pos, equals + 1 - pos));
        pos = equals + 1;
        if (secret) {
            const size_t end = ValueEnd(text, pos);
            if (end > pos) {
                out.append(kMask);
            }
            pos = end;
        }
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace tx
