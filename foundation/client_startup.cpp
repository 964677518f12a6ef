#include "foundation/client_startup.h"

#include <filesystem>
#include <system_error>

#include "platform/executable_path.h"

namespace tx {

std::string StartupMessage(StartupOutcome outcome) {
    switch (outcome) {
        case StartupOutcome::AlreadyRunning:
            return kAlreadyRunningMessage;
        case StartupOutcome::NotInstalled:
            return kNotInstalledMessage;
        case StartupOutcome::DataNotWritable:
            return kDataNotWritableMessage;
        case StartupOutcome::Ready:
            break;
    }
    return {};
}

ClientStartup::ClientStartup(StartupEnvironment environment) : env_(std::move(environment)) {}

StartupOutcome ClientStartup::run() {
    outcome_ = start();
    return outcome_;
}

std::string ClientStartup::message() const {
    std::string text = StartupMessage(outcome_);
    if (outcome_ == StartupOutcome::DataNotWritable) {
        text += "\n\n" + unwritable_;
    }
    return text;
}

StartupOutcome ClientStartup::start() {
    state_.applicationFolder = FolderOfExecutable(env_.executablePath);
    // Before the instance lock, which may live in the new data folder, creates anything.
    state_.folders = SurveyDataFolders(env_.folders);
    if (!takeInstanceLock()) {
        return StartupOutcome::AlreadyRunning;
    }
    state_.osVersion = env_.system.osVersion();
    state_.processId = std::to_string(env_.system.processId());
    if (!captureHelperInstalled()) {
        return StartupOutcome::NotInstalled;
    }
    openDataFolder();
    if (!dataFoldersWritable()) {
        return StartupOutcome::DataNotWritable;
    }
    openConfiguration();
    return StartupOutcome::Ready;
}

std::string ClientStartup::instanceLockPath() const {
    const std::string name = ProgramName(env_.executablePath) + ".lock";
    if (const auto runtime = env_.folders.runtime()) {
        return JoinPath(*runtime, name);
    }
    return JoinPath(NewDataFolder(env_.folders), name);
}

bool ClientStartup::takeInstanceLock() {
    const std::string path = instanceLockPath();
    if (!env_.folders.runtime()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    }
    auto lock = SingleInstanceLock::acquire(path);
    if (!lock) {
        // Only another running instance refuses start-up; a lock that cannot be made at all
        // must not keep the user from working.
        return lock.error().code != SingleInstanceLock::kAlreadyHeld;
    }
    state_.instanceLock.emplace(std::move(lock).value());
    return true;
}

bool ClientStartup::captureHelperInstalled() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(JoinPath(state_.applicationFolder, "deskshot"), ec);
}

void ClientStartup::openDataFolder() {
    CreateDataFolder(state_.folders);
    state_.logs = std::make_unique<DiagnosticLogs>(
        DiagnosticLogsSettings{state_.folders.paths.dataFolder, state_.processId}, env_.clock,
        env_.serverTime);
    MigrateLegacyConfigAndData(state_.folders, *state_.logs);
}

bool ClientStartup::dataFoldersWritable() {
    const Status writable = CheckDataFoldersWritable(state_.folders.paths, env_.files);
    if (!writable) {
        unwritable_ = writable.message();
        // Reaches the log only when the data folder itself still takes files.
        state_.logs->trace("ClientStartup", unwritable_);
    }
    return writable.isOk();
}

void ClientStartup::openConfiguration() {
    state_.config = std::make_unique<ConfigStore>(*state_.logs);
    state_.config->open(state_.folders.paths.configFile, env_.legacyConfigPath);
    state_.server = ReadServerInfo(*state_.config, env_.servers, *state_.logs);
    state_.settings = ReadStartupSettings(*state_.config);
    state_.logs->setMainLogSwitch(state_.settings.mainLogSwitch);
    state_.logs->setRetentionDays(state_.settings.logDaysKept);
}

}  // namespace tx
