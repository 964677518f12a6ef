#pragma once

#include <optional>
#include <string>

namespace tx {

// Facts about the running system and process.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    virtual long processId() const = 0;
    virtual std::string hostName() const = 0;
    // The system's name and version, for example "Debian GNU/Linux 12 (bookworm) Version 6.1.0 ".
    virtual std::optional<std::string> osDescription() const = 0;
    // Kernel major and minor version as "%d.%d"; empty when unknown.
    virtual std::string osVersion() const = 0;
};

class LinuxSystemInfo final : public SystemInfo {
  public:
    // `osReleasePath` and `kernelRelease` are overridable so tests can describe any system.
    explicit LinuxSystemInfo(std::string osReleasePath = "/etc/os-release",
                             std::optional<std::string> kernelRelease = std::nullopt);
    long processId() const override;
    std::string hostName() const override;
    std::optional<std::string> osDescription() const override;
    std::string osVersion() const override;

  private:
    std::string kernelRelease() const;
    std::string osReleasePath_;
    std::optional<std::string> kernelRelease_;
};

}  // namespace tx
