#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/config_store.h"
#include "foundation/logger.h"

namespace tx {

// The built-in server locations of this deployment, used where the configuration names none.
struct BuiltInServers {
    std::string primary = "127.0.0.1:18443";
    std::string backup = "127.0.0.1:18444";
    std::string backup2 = "127.0.0.1:18445";
};

// The service's web pages, each an address that the caller completes (usually with a user id).
struct WebPageAddresses {
    std::string retrievePassword;
    std::string viewActivities;
    std::string viewExternalTime;
    std::string viewPreferences;
    std::string viewWorkspaces;
    std::string viewFilters;
    std::string editIntegration;
    std::string addOfflineTime;
    std::string refreshToken;
};

enum class HttpVariation { WinInet, WinHttp };

// The server settings derived from the configuration.
struct ServerInfo {
    // Primary, first backup and second backup dispatcher addresses, tried in that order.
    std::array<std::string, 3> dispatchers;
    bool validateCertificate = true;
    HttpVariation variation = HttpVariation::WinInet;
    WebPageAddresses pages;
};

// The dispatcher address of one server location: a location that begins with "http" is a base
// address; a bare host gets the scheme of `protocol` ("https" when empty); no location gives no
// address.
std::string DispatcherAddress(std::string_view location, std::string_view protocol);

// The certificate check is off only for "0", "false", "no" or "off" in any case.
bool CertificateCheckOn(std::string_view validateCert);

// "winhttp" in any case selects that transport, anything else the other.
HttpVariation ParseHttpVariation(std::string_view text);
const char* HttpVariationName(HttpVariation variation);

// The web page addresses on the host of the primary dispatcher address, with its scheme.
WebPageAddresses MakeWebPageAddresses(std::string_view primaryDispatcher);

// Reads the server settings from the store and logs the addresses and certificate check.
ServerInfo ReadServerInfo(const ConfigStore& config, const BuiltInServers& builtIn, Logger& log);

}  // namespace tx
