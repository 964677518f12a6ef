#pragma once

#include <string>
#include <string_view>

#include "foundation/config_store.h"

namespace tx {

// The settings read once at start-up and kept for the life of the process.
struct StartupSettings {
    std::string productName = "Tembrix Client";
    std::string integrationName;
    int mainLogSwitch = 0;
    int logDaysKept = 10;
    bool imageLogging = false;
    int timeWidget = 0;
};

StartupSettings ReadStartupSettings(const ConfigStore& config);

// An integration is in force when its name is neither empty nor exactly "All".
bool IsIntegrationMode(std::string_view integrationName);

// The integration name as shown: its first letter in upper case.
std::string IntegrationDisplayName(std::string_view integrationName);

// The login dialog's caption, naming the integration when one is in force.
std::string LoginCaption(const StartupSettings& settings);

}  // namespace tx
