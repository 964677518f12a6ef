#pragma once

#include <filesystem>

#include "foundation/client_startup.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fixed_folders.h"
#include "tests/support/fixed_system_info.h"
#include "tests/support/temp_folder.h"

namespace tx::test {

// A machine for the client's start-up: the desktop folders below a temporary root, the capture
// helper in the application folder ("app/"), a host name, an OS and clocks.
struct StartupMachine {
    StartupMachine() {
        folders.userDataFolder = root / "data";
        folders.documentsFolder = root / "Documents";
        folders.sharedDataFolder = root / "shared";
        folders.runtimeFolder = root / "runtime";
        std::filesystem::create_directories(root / "runtime");
        root.write("app/deskshot", "");
        system.host = "desk";
        system.os = "Test OS Version 6.1.0 ";
        clock.wall = 1'790'000'000;
        clock.boot = 100;
    }

    StartupEnvironment environment(ServerClockControl& serverClock) {
        return StartupEnvironment{folders,
                                  system,
                                  clock,
                                  serverClock,
                                  root / "app/txclient",
                                  root / "cwd/config.ini.xml",
                                  BuiltInServers{}};
    }

    TempFolder root;
    FixedFolders folders;
    FixedSystemInfo system;
    FakeClock clock;
};

}  // namespace tx::test
