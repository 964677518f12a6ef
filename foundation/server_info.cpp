#include "foundation/server_info.h"

#include "foundation/ascii_text.h"

namespace tx {
namespace {

constexpr const char* kLogName = "ReadServerInfo";

std::string LocationOrBuiltIn(const ConfigStore& config, ConfigKey key,
                              const std::string& builtIn) {
    std::string stored = config.read(key);
    return stored.empty() ? builtIn : stored;
}

// Splits "https://host/path" into its scheme ("https", "http" when none) and host.
std::pair<std::string, std::string> SchemeAndHost(std::string_view address) {
    std::string scheme = "http";
    for (std::string_view prefix : {"https://", "http://"}) {
        if (StartsWith(address, prefix)) {
            scheme = std::string(prefix.substr(0, prefix.size() - 3));
            address.remove_prefix(prefix.size());
            break;
        }
    }
    return {scheme, std::string(address.substr(0, address.find('/')))};
}

}  // namespace

std::string DispatcherAddress(std::string_view location, std::string_view protocol) {
    if (location.empty()) {
        return {};  // no server at this place: the transport skips it
    }
    if (StartsWith(location, "http")) {
        return std::string(location) + "/vud3/dispatcher.php";
    }
    const bool secure = protocol.empty() || EqualsIgnoringCase(protocol, "https");
    return std::string(secure ? "https://" : "http://") + std::string(location) +
           "/vud3/dispatcher.php";
}

bool CertificateCheckOn(std::string_view validateCert) {
    for (std::string_view off : {"0", "false", "no", "off"}) {
        if (EqualsIgnoringCase(validateCert, off)) {
            return false;
        }
    }
    return true;
}

HttpVariation ParseHttpVariation(std::string_view text) {
    return EqualsIgnoringCase(text, "winhttp") ? HttpVariation::WinHttp : HttpVariation::WinInet;
}

const char* HttpVariationName(HttpVariation variation) {
    return variation == HttpVariation::WinHttp ? "winhttp" : "wininet";
}

WebPageAddresses MakeWebPageAddresses(std::string_view primaryDispatcher) {
    const auto [scheme, host] = SchemeAndHost(primaryDispatcher);
    const std::string base = scheme + "://" + host + "/app/client.cgi?action=";
    return WebPageAddresses{
        base + "retrieve_password",
        base + "view_activities&userid=",
        base + "view_external_time_page&userid=",
        base + "view_preferences&userid=",
        base + "view_workspaces&userid=",
        base + "view_filters&userid=",
        base + "edit_integration&userid=",
        base + "add_offline_time&userid=",
        base + "refresh_token&userid=",
    };
}

ServerInfo ReadServerInfo(const ConfigStore& config, const BuiltInServers& builtIn, Logger& log) {
    const std::string protocol = config.read(cfg::kServerProtocol);
    ServerInfo info;
    info.dispatchers = {
        DispatcherAddress(LocationOrBuiltIn(config, cfg::kServerHostName, builtIn.primary),
                          protocol),
        DispatcherAddress(LocationOrBuiltIn(config, cfg::kServerAltHostName, builtIn.backup),
                          protocol),
        DispatcherAddress(LocationOrBuiltIn(config, cfg::kServerAltHostName2, builtIn.backup2),
                          protocol),
    };
    const std::string locations = "PrimaryServerLocation=" + info.dispatchers[0] +
                                  " BackupServerLocation=" + info.dispatchers[1] +
                                  " BackupServerLocation2=" + info.dispatchers[2];
    log.main(kLogName, locations);
    log.trace(kLogName, locations);

    info.validateCertificate = CertificateCheckOn(config.read(cfg::kServerValidateCert));
    if (info.validateCertificate) {
        log.main(kLogName, "Validate Certificate = 1");
        log.trace(kLogName, "Validate Certificate = 1");
    } else {
        const std::string warning =
            "Warning: the server certificate check is switched off by the configuration";
        log.main(kLogName, warning);
        log.trace(kLogName, warning);
    }
    info.variation = ParseHttpVariation(config.read(cfg::kHttpVariation));
    info.pages = MakeWebPageAddresses(info.dispatchers[0]);
    return info;
}

}  // namespace tx
