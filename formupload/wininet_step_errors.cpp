#include "formupload/wininet_step_errors.h"

#include <array>
#include <utility>

#include "protocol/platform_error_code.h"

namespace tx {
namespace {

constexpr const char* kUnknownError = "Unknown Network Error Context";

// The message texts of the error numbers uploads meet.
constexpr std::array<std::pair<int, const char*>, 14> kErrorTexts = {{
    {wininet_error::kTimeout, "The operation timed out"},
    {wininet_error::kInvalidUrl, "The URL is invalid"},
    {wininet_error::kUnrecognizedScheme, "The URL does not use a recognized protocol"},
    {wininet_error::kNameNotResolved, "The server name or address could not be resolved"},
    {wininet_error::kOperationCancelled, "The operation was canceled"},
    {wininet_error::kCannotConnect, "A connection with the server could not be established"},
    {wininet_error::kConnectionAborted, "The connection with the server was terminated abnormally"},
    {wininet_error::kConnectionReset, "The connection with the server was reset"},
    {wininet_error::kInvalidCertificateDate,
     "The date in the certificate is invalid or has expired"},
    {wininet_error::kInvalidCertificateName,
     "The host name in the certificate is invalid or does not match"},
    {wininet_error::kInvalidCertificateAuthority,
     "The certificate authority is invalid or incorrect"},
    {wininet_error::kHeaderNotFound, "The requested header was not found"},
    {wininet_error::kInvalidServerResponse,
     "The server returned an invalid or unrecognized response"},
    {wininet_error::kSecureChannelError, "An error occurred in the secure channel support"},
}};

}  // namespace

std::string_view WinInetStepName(WinInetStep step) {
    switch (step) {
        case WinInetStep::Open:
            return "InternetOpenA";
        case WinInetStep::CrackUrl:
            return "InternetCrackUrlA";
        case WinInetStep::Connect:
            return "InternetConnectA";
        case WinInetStep::OpenRequest:
            return "HttpOpenRequestA";
        case WinInetStep::SendRequest:
            return "HttpSendRequestA";
        case WinInetStep::QueryInfo:
            return "HttpQueryInfoA";
    }
    return "";
}

int WinInetErrorCode(CURLcode code) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return wininet_error::kInvalidCertificateAuthority;
        case CURLE_OUT_OF_MEMORY:
            return wininet_error::kNotEnoughMemory;
        case CURLE_ABORTED_BY_CALLBACK:
            return wininet_error::kOperationCancelled;
        default:
            break;
    }
    const int shared = PlatformErrorCode(code);
    return shared == net_error::kSecureFailure ? wininet_error::kSecureChannelError : shared;
}

std::string WinInetErrorText(int code) {
    for (const auto& [number, text] : kErrorTexts) {
        if (number == code) {
            return text;
        }
    }
    return kUnknownError;
}

}  // namespace tx
