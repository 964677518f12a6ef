#include "platform/x11/x_display.h"

namespace tx {

Result<XDisplayHandle> OpenXDisplay(const std::string& displayName) {
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    XDisplayHandle display(XOpenDisplay(name));
    if (!display) {
        const char* shown = XDisplayName(name);
        return Result<XDisplayHandle>::fail(std::string("cannot open the X display \"") +
                                            (shown != nullptr ? shown : "") + "\"");
    }
    return display;
}

}  // namespace tx
