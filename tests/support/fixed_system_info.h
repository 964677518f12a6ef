#pragma once

#include <optional>
#include <string>

#include "platform/system_info.h"

namespace tx::test {

// A system and process described by the test.
class FixedSystemInfo final : public SystemInfo {
  public:
    long processId() const override { return 4242; }
    std::string hostName() const override { return host; }
    std::optional<std::string> osDescription() const override { return os; }
    std::string osVersion() const override { return "6.1"; }

    std::string host = "desk-7";
    std::optional<std::string> os = std::string("Debian GNU/Linux 12 (bookworm) Version 6.1.0 ");
};

}  // namespace tx::test
