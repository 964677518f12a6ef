#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/config_store.h"
#include "foundation/data_folders.h"
#include "foundation/diagnostic_logs.h"
#include "foundation/folder_writability.h"
#include "foundation/server_info.h"
#include "foundation/server_time_source.h"
#include "foundation/startup_settings.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/single_instance_lock.h"
#include "platform/system_info.h"

namespace tx {

inline constexpr const char* kAlreadyRunningMessage = "The Client is already running.";
inline constexpr const char* kNotInstalledMessage =
    "It looks that the Client software is not installed properly. One or more files are "
    "missing. \n\nPlease reinstall the program.";
// Shown with the folder and the reason below it.
inline constexpr const char* kDataNotWritableMessage =
    "The Client cannot save its files, so the time you log could not be kept. Free some disk "
    "space or make the folder writable, then start the program again.";

// The services and facts start-up works with; all replaceable by tests.
struct StartupEnvironment {
    const Folders& folders;
    const SystemInfo& system;
    const Clock& clock;
    const ServerTimeSource& serverTime;
    std::string executablePath;
    // An older installation's configuration, adopted when there is no "config.xml" yet.
    std::string legacyConfigPath = "config.ini.xml";
    BuiltInServers servers;
    FileIo& files = SystemFileIo();
};

enum class StartupOutcome { Ready, AlreadyRunning, NotInstalled, DataNotWritable };

// The message box (OK only) the program shows before it ends when start-up did not complete:
// kAlreadyRunningMessage, kNotInstalledMessage or kDataNotWritableMessage; empty for Ready.
std::string StartupMessage(StartupOutcome outcome);

// The process-wide values that start-up fixes; read-only once the session's threads run.
struct ClientState {
    std::optional<SingleInstanceLock> instanceLock;
    std::string applicationFolder;
    std::string processId;
    std::string osVersion;
    DataFolderChoice folders;
    std::unique_ptr<DiagnosticLogs> logs;
    std::unique_ptr<ConfigStore> config;
    ServerInfo server;
    StartupSettings settings;
};

// Takes the client from process start to the point where the login dialog can be shown: one
// instance only, the capture helper present, the data folder chosen and migrated and its folders
// writable (time that cannot be stored is never logged), the configuration open and the server and
// start-up settings read. Needs no display and shows nothing: the program shows StartupMessage of
// an outcome other than Ready, then ends.
class ClientStartup {
  public:
    explicit ClientStartup(StartupEnvironment environment);

    StartupOutcome run();
    ClientState& state() { return state_; }
    // The message box of the last run's outcome, with the folder that cannot keep files and why
    // when that is what stopped it.
    std::string message() const;

    // The lock file that keeps a second instance from starting.
    std::string instanceLockPath() const;

  private:
    StartupOutcome start();
    bool takeInstanceLock();
    bool captureHelperInstalled() const;
    void openDataFolder();
    bool dataFoldersWritable();
    void openConfiguration();

    StartupEnvironment env_;
    ClientState state_;
    StartupOutcome outcome_ = StartupOutcome::Ready;
    std::string unwritable_;
};

}  // namespace tx
