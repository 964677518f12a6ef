#include "protocol/redaction.h"

#include <array>

#include "foundation/ascii_text.h"
#include "foundation/url_encode.h"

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
// How "&" is written in XML text, such as a request file's put addresses.
constexpr std::string_view kXmlAmpersand = "&amp;";

bool StartsAField(std::string_view text, size_t pos) {
    if (pos == 0) {
        return true;
    }
    const char before = text[pos - 1];
    return before == '&' || before == '?' || before == '\r' || before == '\n' ||
           text.substr(0, pos).ends_with(kXmlAmpersand);
}

// A value ends at a field separator, a blank, a quote or the closing tag of the XML element
// that holds it.
bool EndsAValue(std::string_view text, size_t pos) {
    const char c = text[pos];
    return c == '&' || c == '\r' || c == '\n' || c == ' ' || c == '"' ||
           text.substr(pos).starts_with("</");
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
    while (pos < text.size() && !EndsAValue(text, pos)) {
        ++pos;
    }
    return pos;
}

// True when `text` holds the percent-encoded character `hex` (two hex digits, any case) at
// `pos`.
bool EncodedAt(std::string_view text, size_t pos, std::string_view hex) {
    return pos + 3 <= text.size() && text[pos] == '%' &&
           EqualsIgnoringCase(text.substr(pos + 1, 2), hex);
}

// Where the name before the encoded "=" at `equals` starts: just after the nearest encoded "&"
// or "?", or a plain field separator, at or after `from`; npos when there is none.
size_t EncodedNameStart(std::string_view text, size_t from, size_t equals) {
    for (size_t pos = equals; pos > from; --pos) {
        const char before = text[pos - 1];
        if (before == '&' || before == '?' || before == '=' || before == '\r' || before == '\n') {
            return pos;
        }
        if (pos >= from + 3 && (EncodedAt(text, pos - 3, "26") || EncodedAt(text, pos - 3, "3F"))) {
            return pos;
        }
    }
    return from == 0 ? 0 : std::string_view::npos;
}

// Where an encoded value that starts at `pos` ends: at a plain end or an encoded "&".
size_t EncodedValueEnd(std::string_view text, size_t pos) {
    while (pos < text.size() && !EndsAValue(text, pos) && !EncodedAt(text, pos, "26")) {
        ++pos;
    }
    return pos;
}

// The same for fields inside a percent-encoded value, such as the query of a pre-signed address
// that a reply carries as one field: "%26Signature%3D..." hides the signature.
std::string RedactEncodedSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t equals = pos; equals < text.size(); ++equals) {
        if (!EncodedAt(text, equals, "3D")) {
            continue;
        }
        const size_t nameStart = EncodedNameStart(text, pos, equals);
        const bool secret =
            nameStart != std::string_view::npos && nameStart < equals &&
            IsSecretField(CURLEncode::UrlDecode(text.substr(nameStart, equals - nameStart)));
        out.append(text.substr(pos, equals + 3 - pos));
        pos = equals + 3;
        if (secret) {
            const size_t end = EncodedValueEnd(text, pos);
            if (end > pos) {
                out.append(kMask);
            }
            pos = end;
        }
        equals = pos - 1;
    }
    out.append(text.substr(pos));
    return out;
}

// The fields written as they are.
std::string RedactPlainSecrets(std::string_view text) {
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

}  // namespace

std::string RedactSecrets(std::string_view text) {
    return RedactEncodedSecrets(RedactPlainSecrets(text));
}

}  // namespace tx
