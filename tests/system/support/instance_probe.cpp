// Runs the client's start-up without a display and reports the outcome, for tests that start
// several processes: prints "MESSAGE:<text>" for every message box and "READY" when start-up
// completed, then keeps the process (and its instance lock) alive for the given time.
//
// Usage: tx_instance_probe <pretended executable path> <hold milliseconds>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/server_clock.h"
#include "foundation/client_startup.h"
#include "platform/folders.h"
#include "platform/system_info.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <executable path> <hold ms>\n", argv[0]);
        return 64;
    }
    const tx::XdgFolders folders;
    const tx::LinuxSystemInfo system;
    const tx::SystemClock clock;
    // The client's own clock: before the first login it counts the seconds since boot.
    tx::NullLogger readingsLog;
    const tx::ServerClock serverTime(clock, readingsLog);
    tx::ClientStartup startup(tx::StartupEnvironment{folders, system, clock, serverTime, argv[1],
                                                     "config.ini.xml", tx::BuiltInServers{}});
    const tx::StartupOutcome outcome = startup.run();
    if (outcome != tx::StartupOutcome::Ready) {
        std::printf("MESSAGE:%s\n", tx::StartupMessage(outcome).c_str());
        std::fflush(stdout);
    }
    switch (outcome) {
        case tx::StartupOutcome::AlreadyRunning:
            return 2;
        case tx::StartupOutcome::NotInstalled:
            return 3;
        case tx::StartupOutcome::DataNotWritable:
            return 4;
        case tx::StartupOutcome::Ready:
            break;
    }
    std::printf("READY\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(argv[2])));
    return 0;
}
