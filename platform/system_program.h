#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx {

// Where the outside programs that come with the operating system (the download tool and env)
// are run from. The client's own helpers and stand-ins are run from the application folder; a
// system program is run from this one fixed folder, never through a search path.
inline constexpr const char* kSystemProgramFolder = "/usr/bin";

// The absolute path of the system program `name` in `folder`, when it may be run: a regular
// executable file (links followed) that neither it nor its folder can be changed by anybody but
// root or the user running the client. Otherwise an error that says why.
Result<std::string> TrustedSystemProgram(std::string_view name,
                                         const std::string& folder = kSystemProgramFolder);

}  // namespace tx
