#pragma once

#include <string>

#include "platform/result.h"

namespace tx {

// Opens things for the user in the desktop's own programs.
class DesktopShell {
  public:
    virtual ~DesktopShell() = default;
    // Opens a file manager window on the folder of `path` with that file selected; a relative
    // path is taken from the current directory.
    virtual Status showItemInFolder(const std::string& path) = 0;
};

// The freedesktop file manager interface over D-Bus, else the folder opened with xdg-open.
class FreedesktopShell final : public DesktopShell {
  public:
    Status showItemInFolder(const std::string& path) override;
};

}  // namespace tx
