#pragma once

#include <string>

#include "platform/result.h"
#include "platform/x11/x_handles.h"

namespace tx {

// A new connection to the X display `displayName` ($DISPLAY when empty); an error naming the
// display when it cannot be opened.
Result<XDisplayHandle> OpenXDisplay(const std::string& displayName);

}  // namespace tx
