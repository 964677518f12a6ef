#include "devservice/signature_v4.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <optional>

#include "devservice/digests.h"
#include "devservice/form_codec.h"
#include "foundation/hex.h"

namespace tx::dev {
namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";
constexpr std::string_view kUnsignedPayload = "UNSIGNED-PAYLOAD";

// The parts of the Authorization header.
struct Authorization {
    std::string accessKeyId;
    std::string date;
    std::string region;
    std::string signedHeaders;
    std::string signature;
};

Status Refuse(SignatureFault fault, std::string message) {
    return Status::fail(std::move(message), static_cast<int>(fault));
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool AllHexDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

std::optional<std::string> HeaderValue(const SignedRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (SameName(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// "Credential=<key id>/<date>/<region>/s3/aws4_request" into `parsed`.
bool ParseCredential(std::string_view credential, Authorization& parsed) {
    const std::vector<std::string_view> scope = Split(credential, '/');
    if (scope.size() != 5 || scope[0].empty() || scope[1].size() != 8 || !AllDigits(scope[1]) ||
        scope[2].empty() || scope[3] != "s3" || scope[4] != "aws4_request") {
        return false;
    }
    parsed.accessKeyId = scope[0];
    parsed.date = scope[1];
    parsed.region = scope[2];
    return true;
}

std::optional<Authorization> ParseAuthorization(std::string_view header) {
    if (header.substr(0, kAlgorithm.size()) != kAlgorithm || header.size() == kAlgorithm.size() ||
        header[kAlgorithm.size()] != ' ') {
        return std::nullopt;
    }
    Authorization parsed;
    bool hasCredential = false;
    for (std::string_view part : Split(header.substr(kAlgorithm.size() + 1), ',')) {
        part = Trimmed(part);
        const size_t equals = part.find('=');
        const std::string_view name = part.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1);
        if (name == "Credential") {
            hasCredential = ParseCredential(value, parsed);
        } else if (name == "SignedHeaders") {
            parsed.signedHeaders = value;
        } else if (name == "Signature") {
            parsed.signature = value;
        }
    }
    if (!hasCredential || parsed.signedHeaders.empty() || parsed.signature.empty()) {
        return std::nullopt;
    }
    return parsed;
}

int Digits(std::string_view text, size_t offset, size_t count) {
    int value = 0;
    std::from_chars(text.data() + offset, text.data() + offset + count, value);
    return value;
}

// "yyyymmddThhmmssZ" as seconds since 1970.
std::optional<std::int64_t> ParseAmzDate(std::string_view text) {
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z' || !AllDigits(text.substr(0, 8)) ||
        !AllDigits(text.substr(9, 6))) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year(Digits(text, 0, 4)),
                              month(static_cast<unsigned>(Digits(text, 4, 2))),
                              day(static_cast<unsigned>(Digits(text, 6, 2)))};
    const int hours = Digits(text, 9, 2);
    const int minutes = Digits(text, 11, 2);
    const int seconds = Digits(text, 13, 2);
    if (!date.ok() || hours > 23 || minutes > 59 || seconds > 60) {
        return std::nullopt;
    }
    const std::int64_t midnight =
        duration_cast<std::chrono::seconds>(sys_days(date).time_since_epoch()).count();
    return midnight + hours * 3600 + minutes * 60 + seconds;
}

// The path with each segment decoded and encoded again, so that any escaping the client chose
// gives the canonical one; an encoded "/" stays inside its segment.
std::string CanonicalUri(std::string_view path) {
    if (path.empty()) {
        return "/";
    }
    std::string out;
    const std::vector<std::string_view> segments = Split(path, '/');
    for (size_t i = 0; i < segments.size(); ++i) {
        out += (i == 0 ? "" : "/") + UriEncode(PercentDecode(segments[i]), false);
    }
    return out;
}

std::string CanonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    for (std::string_view item : Split(query, '&')) {
        if (item.empty()) {
            continue;
        }
        const size_t equals = item.find('=');
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
        parameters.emplace_back(UriEncode(PercentDecode(item.substr(0, equals)), false),
                                UriEncode(PercentDecode(value), false));
    }
    std::sort(parameters.begin(), parameters.end());
    std::string out;
    for (const auto& [name, value] : parameters) {
        out += (out.empty() ? "" : "&") + name + "=" + value;
    }
    return out;
}

// The header value trimmed, with each run of blanks inside made one blank.
std::string CanonicalValue(std::string_view value) {
    std::string out;
    for (char c : Trimmed(value)) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank || out.empty() || out.back() != ' ') {
            out += blank ? ' ' : c;
        }
    }
    return out;
}

// "name:value\n" for each signed header, several values of one name joined with ",".
std::optional<std::string> CanonicalHeaders(const SignedRequest& request,
                                            std::string_view signedHeaders) {
    std::string out;
    for (std::string_view name : Split(signedHeaders, ';')) {
        std::string values;
        bool found = false;
        for (const auto& [key, value] : request.headers) {
            if (SameName(key, name)) {
                values.append(found ? "," : "").append(CanonicalValue(value));
                found = true;
            }
        }
        if (!found) {
            return std::nullopt;
        }
        out += Lower(name) + ":" + values + "\n";
    }
    return out;
}

std::string SigningKey(std::string_view secretKey, const Authorization& authorization) {
    const std::string dateKey = HmacSha256("AWS4" + std::string(secretKey), authorization.date);
    const std::string regionKey = HmacSha256(dateKey, authorization.region);
    return HmacSha256(HmacSha256(regionKey, "s3"), "aws4_request");
}

// The signature the request should carry; none when a signed header is missing.
std::optional<std::string> ExpectedSignature(const SignedRequest& request,
                                             const Authorization& authorization,
                                             std::string_view amzDate, std::string_view payloadHash,
                                             std::string_view secretKey) {
    const std::string_view target = request.target;
    const size_t question = target.find('?');
    const std::optional<std::string> headers =
        CanonicalHeaders(request, authorization.signedHeaders);
    if (!headers) {
        return std::nullopt;
    }
    const std::string canonicalRequest =
        request.method + "\n" + CanonicalUri(target.substr(0, question)) + "\n" +
        CanonicalQuery(question == std::string_view::npos ? "" : target.substr(question + 1)) +
        "\n" + *headers + "\n" + authorization.signedHeaders + "\n" + std::string(payloadHash);
    const std::string scope = authorization.date + "/" + authorization.region + "/s3/aws4_request";
    const std::string stringToSign = std::string(kAlgorithm) + "\n" + std::string(amzDate) + "\n" +
                                     scope + "\n" + Sha256Hex(canonicalRequest);
    return HmacSha256Hex(SigningKey(secretKey, authorization), stringToSign);
}

Status CheckTime(const std::optional<std::string>& amzDate, const Authorization& authorization,
                 std::int64_t now) {
    if (!amzDate) {
        return Refuse(SignatureFault::MissingAuthentication, "no x-amz-date header");
    }
    const std::optional<std::int64_t> sent = ParseAmzDate(*amzDate);
    if (!sent || amzDate->substr(0, 8) != authorization.date) {
        return Refuse(SignatureFault::MalformedAuthorization,
                      "x-amz-date is not a date of the credential scope");
    }
    if (*sent - now > kMaxSignatureSkewSeconds || now - *sent > kMaxSignatureSkewSeconds) {
        return Refuse(SignatureFault::TimeSkewed,
                      "the request time is too far from the service clock");
    }
    return Status::ok();
}

Status CheckPayload(const std::optional<std::string>& payloadHash, std::string_view body) {
    if (payloadHash && *payloadHash == kUnsignedPayload) {
        return Status::ok();
    }
    if (!payloadHash || payloadHash->size() != 64 || !AllHexDigits(*payloadHash)) {
        return Refuse(SignatureFault::UnusablePayloadHash,
                      "x-amz-content-sha256 must be a hex SHA-256 or UNSIGNED-PAYLOAD");
    }
    if (Lower(*payloadHash) != Sha256Hex(body)) {
        return Refuse(SignatureFault::PayloadHashMismatch,
                      "x-amz-content-sha256 is not the SHA-256 of the body");
    }
    return Status::ok();
}

}  // namespace

std::string UriEncode(std::string_view bytes, bool keepSlash) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (c == '/' && keepSlash)) {
            out += c;
        } else {
            out += '%';
            AppendHexByte(out, byte, HexCase::Upper);
        }
    }
    return out;
}

Status VerifySignatureV4(const SignedRequest& request, const StorageCredentials& credentials,
                         std::int64_t now) {
    const std::optional<std::string> header = HeaderValue(request, "authorization");
    if (!header) {
        return Refuse(SignatureFault::MissingAuthentication, "no Authorization header");
    }
    const std::optional<Authorization> authorization = ParseAuthorization(*header);
    if (!authorization) {
        return Refuse(SignatureFault::MalformedAuthorization,
                      "the Authorization header is not in the AWS4-HMAC-SHA256 form");
    }
    if (authorization->accessKeyId != credentials.accessKeyId) {
        return Refuse(SignatureFault::UnknownAccessKey, "unknown access key id");
    }
    const std::optional<std::string> amzDate = HeaderValue(request, "x-amz-date");
    if (Status time = CheckTime(amzDate, *authorization, now); !time) {
        return time;
    }
    const std::optional<std::string> payloadHash = HeaderValue(request, "x-amz-content-sha256");
    if (Status payload = CheckPayload(payloadHash, request.body); !payload) {
        return payload;
    }
    const std::optional<std::string> expected =
        ExpectedSignature(request, *authorization, *amzDate, *payloadHash, credentials.secretKey);
    if (!expected || !DigestsEqual(authorization->signature, *expected)) {
        return Refuse(SignatureFault::SignatureMismatch, "the signature does not match");
    }
    return Status::ok();
}

}  // namespace tx::dev
