#pragma once

#include <string>
#include <string_view>

#include "foundation/config_keys.h"
#include "foundation/config_store.h"

namespace tx {

// The settings read once at start-up and kept for the life of the process.
struct StartupSettings {
    std::string productName = cfg::kDefaultProductName;
    std::string integrationName;
    int mainLogSwitch = cfg::kDefaultLoggingOn;
    int logDaysKept = cfg::kDefaultLoggingDaysKept;
    bool imageLogging = false;
    int timeWidget = cfg::kDefaultTimeWidgetOn;
};

StartupSettings ReadStartupSettings(const ConfigStore& config);

// An integration is in force when its name is neither empty nor exactly "All".
bool IsIntegrationMode(std::string_view integrationName);

// The integration name as shown: its first letter in upper case.
std::string IntegrationDisplayName(std::string_view integrationName);

// The login dialog's caption, naming the integration when one is in force.
std::string LoginCaption(const StartupSettings& settings);

}  // namespace tx
