#pragma once

#include <string>
#include <utility>

#include "platform/process_runner.h"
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

// The freedesktop file manager interface over D-Bus, else the folder opened with the desktop's
// folder opener. The opener is started through `runner` without waiting; the runner owns it and
// collects it once it has ended.
class FreedesktopShell final : public DesktopShell {
  public:
    static constexpr const char* kDefaultFolderOpener = "/usr/bin/xdg-open";

    explicit FreedesktopShell(ProcessRunner& runner,
                              std::string folderOpener = kDefaultFolderOpener)
        : runner_(runner), folderOpener_(std::move(folderOpener)) {}

    Status showItemInFolder(const std::string& path) override;

  private:
    // Opens `folder` in whatever program the desktop uses for folders.
    Status openFolder(const std::string& folder);

    ProcessRunner& runner_;
    std::string folderOpener_;
};

}  // namespace tx
