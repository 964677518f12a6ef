#include "protocol/proxy_settings.h"

#include "foundation/login_info.h"

namespace tx {
namespace {

constexpr const char* kLogName = "gSetWinHttpClientProxy";

}  // namespace

ProxySettings gSetWinHttpClientProxy(ConfigStore& config, SecretStore& secrets, Logger& log) {
    ProxySettings proxy;
    if (config.readNumber(cfg::kProxyOn, 0) != 1) {
        return proxy;
    }
    proxy.hostAndPort = config.read(cfg::kProxyHost) + ":" +
                        std::to_string(config.readNumber(cfg::kProxyPort, cfg::kDefaultProxyPort));
    log.main(kLogName, "Setting proxy " + proxy.hostAndPort);
    proxy.userName = config.read(cfg::kProxyUserName);
    if (!proxy.userName.empty()) {
        log.main(kLogName, "Setting proxy username " + proxy.userName);
    }
    proxy.password = ReadProxyPassword(config, secrets, log);
    if (!proxy.password.empty()) {
        log.main(kLogName, "Setting proxy password");
    }
    return proxy;
}

}  // namespace tx
