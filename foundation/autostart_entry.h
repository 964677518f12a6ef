#pragma once

#include <string>

#include "foundation/config_keys.h"
#include "foundation/logger.h"
#include "platform/autostart.h"

namespace tx {

// The name under which the client is registered to start with the desktop session.
inline constexpr const char* kAutostartName = cfg::kDefaultProductName;

// With a program path, registers it to start when the user logs in; with an empty path, removes
// the registration. Failures are logged only.
void RunApplicationOnStartup(Autostart& autostart, Logger& log, const std::string& path,
                             const std::string& valueName);

}  // namespace tx
