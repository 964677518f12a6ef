#pragma once

#include <memory>
#include <string>

#include "engine/client_assembly.h"
#include "engine/server_clock.h"
#include "foundation/client_startup.h"
#include "foundation/helper_environment.h"
#include "foundation/late_logger.h"
#include "platform/clock.h"
#include "platform/executable_path.h"
#include "platform/folders.h"
#include "platform/secret_store.h"
#include "platform/system_info.h"
#include "protocol/deployment_settings.h"

namespace tx {

// What a client process starts with, the same for both clients: the machine's clocks, folders
// and system, the start-up that takes the process to the point where it can log in, and the
// Secret Service. The server clock logs into the logs once start-up has opened them.
class ProcessStart {
  public:
    ProcessStart()
        : startup_(StartupEnvironment{folders_, system_, clock_, serverClock_, ExecutablePath(),
                                      "config.ini.xml", BuiltInServers{}}) {}
    ProcessStart(const ProcessStart&) = delete;
    ProcessStart& operator=(const ProcessStart&) = delete;

    // Runs the start-up; on Ready the logs take the early lines and the helpers inherit the
    // server settings. message() says what stopped it otherwise.
    StartupOutcome run() {
        const StartupOutcome outcome = startup_.run();
        if (outcome == StartupOutcome::Ready) {
            lateLogs_.open(*startup_.state().logs);
            PassServerSettingsToHelpers(*startup_.state().config);
        }
        return outcome;
    }
    std::string message() const { return startup_.message(); }

    ClientState& state() { return startup_.state(); }
    // The process as the client's assembly takes it (after a Ready run).
    ClientProcess process() {
        return ClientProcess{startup_.state(),
                             clock_,
                             serverClock_,
                             system_,
                             *secrets_,
                             folders_,
                             ReadDeploymentSettings(ProcessEnvironment)};
    }
    SecretStore& secrets() { return *secrets_; }

  private:
    SystemClock clock_;
    LateLogger lateLogs_;
    ServerClock serverClock_{clock_, lateLogs_};
    LinuxSystemInfo system_;
    XdgFolders folders_;
    ClientStartup startup_;
    std::unique_ptr<SecretStore> secrets_ = MakeSystemSecretStore();
};

}  // namespace tx
