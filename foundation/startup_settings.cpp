#include "foundation/startup_settings.h"

#include <cctype>

#include "foundation/ascii_text.h"

namespace tx {

StartupSettings ReadStartupSettings(const ConfigStore& config) {
    StartupSettings settings;
    if (std::string product = config.read(cfg::kBrandingProductName); !product.empty()) {
        settings.productName = product;
    }
    settings.integrationName = std::string(Trim(config.read(cfg::kIntegrationName)));
    settings.mainLogSwitch = config.readNumber(cfg::kLoggingOn, cfg::kDefaultLoggingOn);
    settings.logDaysKept = config.readNumber(cfg::kLoggingDaysKept, cfg::kDefaultLoggingDaysKept);
    settings.imageLogging = config.readYesNo(cfg::kImageLoggingOn, false);
    settings.timeWidget = config.readNumber(cfg::kTimeWidgetOn, cfg::kDefaultTimeWidgetOn);
    return settings;
}

bool IsIntegrationMode(std::string_view integrationName) {
    return !integrationName.empty() && integrationName != "All";
}

std::string IntegrationDisplayName(std::string_view integrationName) {
    std::string shown(integrationName);
    if (!shown.empty()) {
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    }
    return shown;
}

std::string LoginCaption(const StartupSettings& settings) {
    if (IsIntegrationMode(settings.integrationName)) {
        return " " + settings.productName + " for " +
               IntegrationDisplayName(settings.integrationName) + " - Login";
    }
    return " " + settings.productName + " - Login";
}

}  // namespace tx
