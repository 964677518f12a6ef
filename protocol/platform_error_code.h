#pragma once

#include <curl/curl.h>

namespace tx {

// The platform error numbers that notes and logs report for a failed request.
namespace net_error {
inline constexpr int kTimeout = 12002;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kUnrecognizedScheme = 12006;
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kCannotConnect = 12029;
inline constexpr int kConnectionAborted = 12030;
inline constexpr int kInvalidServerResponse = 12152;
inline constexpr int kRedirectFailed = 12156;
inline constexpr int kSecureFailure = 12175;
}  // namespace net_error

// The platform error number that stands for a libcurl result; 0 for CURLE_OK. Results without
// a closer counterpart count as "cannot connect".
int PlatformErrorCode(CURLcode code);

}  // namespace tx
