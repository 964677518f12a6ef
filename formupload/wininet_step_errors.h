#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

namespace tx {

// The steps of an upload as the "wininet" way names them in its log lines.
enum class WinInetStep {
    Open,         // the internet session
    CrackUrl,     // splitting the address
    Connect,      // the connection handle for host and port
    OpenRequest,  // the request handle
    SendRequest,  // sending the request and waiting for the response headers
    QueryInfo,    // reading the status code
};

// The routine that names a step in log lines: "InternetOpenA", "InternetCrackUrlA",
// "InternetConnectA", "HttpOpenRequestA", "HttpSendRequestA", "HttpQueryInfoA".
std::string_view WinInetStepName(WinInetStep step);

// The platform error numbers of the "wininet" way that uploads report.
namespace wininet_error {
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kTimeout = 12002;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kUnrecognizedScheme = 12006;
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kOperationCancelled = 12017;
inline constexpr int kCannotConnect = 12029;
inline constexpr int kConnectionAborted = 12030;
inline constexpr int kConnectionReset = 12031;
inline constexpr int kInvalidCertificateDate = 12037;
inline constexpr int kInvalidCertificateName = 12038;
inline constexpr int kInvalidCertificateAuthority = 12045;
inline constexpr int kHeaderNotFound = 12150;
inline constexpr int kInvalidServerResponse = 12152;
inline constexpr int kSecureChannelError = 12157;
}  // namespace wininet_error

// The error number the "wininet" way reports for a libcurl result of the sending step. Unlike
// the numbers in notes, TLS failures keep their own numbers here (certificate authority, date,
// name, secure channel), since upload log lines tell them apart.
int WinInetErrorCode(CURLcode code);

// The message text of a "wininet" error number, without a line end; "Unknown Network Error
// Context" for numbers that have none.
std::string WinInetErrorText(int code);

}  // namespace tx
