#include "foundation/diagnostic_logs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/config_keys.h"
#include "foundation/data_folders.h"
#include "foundation/local_time.h"
#include "foundation/log_file_names.h"
#include "foundation/log_line_format.h"
#include "foundation/utf8_text_file_writer.h"

namespace tx {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr std::string_view kConfigFileName = "config.xml";

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The last-write time of a regular file that is not a symbolic link.
std::optional<int64_t> RegularFileWriteTime(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(info.st_mtim.tv_sec);
}

// The names in `folder` that look like main logs; empty when the folder cannot be listed.
std::vector<std::string> MainLogNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (IsMainLogFileName(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

}  // namespace

DiagnosticLogs::DiagnosticLogs(DiagnosticLogsSettings settings, const Clock& clock,
                               const ServerTimeSource& serverTime, FileIo& files)
    : settings_(std::move(settings)),
      clock_(clock),
      serverTime_(serverTime),
      files_(files),
      mainLogSwitch_(cfg::kDefaultLoggingOn),
      retentionDays_(cfg::kDefaultLoggingDaysKept) {}

void DiagnosticLogs::main(std::string_view function, std::string_view message) {
    if (!mainLogOn()) {
        return;
    }
    const std::string login = loginName();
    std::lock_guard lock(writeMutex_);
    const std::tm now = LocalTime(clock_.wallSeconds());
    appendLine(MainLogFileName(now),
               MainLogLine(now, settings_.processId, login, function, message));
}

void DiagnosticLogs::trace(std::string_view function, std::string_view message, TraceFile file) {
    writeTraceLine(function, message, file);
}

void DiagnosticLogs::debugTrace(std::string_view function, std::string_view message,
                                TraceFile file) {
    if (debugMode()) {
        writeTraceLine(function, message, file);
    }
}

void DiagnosticLogs::writeTraceLine(std::string_view function, std::string_view message,
                                    TraceFile file) {
    const int64_t serverSeconds = serverTime_.serverNow();
    const ServerTimeStamp stamp{ClockText(serverSeconds), serverSeconds};
    std::lock_guard lock(writeMutex_);
    const std::tm now = LocalTime(clock_.wallSeconds());
    appendLine(TraceFileName(file, now),
               TraceLine(now, settings_.processId, stamp, function, message));
}

void DiagnosticLogs::appendLine(const std::string& fileName, std::string_view line) {
    const std::string path = pathOf(fileName);
    const Result<uint64_t> size = files_.fileSize(path);
    UTF8TextFileWriter writer(files_);
    if (writer.Open(path, !size || *size == 0)) {
        (void)writer.WriteLine(line);
    }
}

std::string DiagnosticLogs::pathOf(std::string_view fileName) const {
    return JoinPath(settings_.dataFolder, fileName);
}

void DiagnosticLogs::setMainLogSwitch(int value) {
    std::lock_guard lock(settingsMutex_);
    mainLogSwitch_ = value;
}

void DiagnosticLogs::setRetentionDays(int days) {
    std::lock_guard lock(settingsMutex_);
    retentionDays_ = days < 0 ? 0 : days;
}

void DiagnosticLogs::setDebugMode(bool on) {
    std::lock_guard lock(settingsMutex_);
    debugMode_ = on;
}

void DiagnosticLogs::setLoginName(std::string name) {
    std::lock_guard lock(settingsMutex_);
    loginName_ = std::move(name);
}

bool DiagnosticLogs::mainLogOn() const {
    std::lock_guard lock(settingsMutex_);
    return mainLogSwitch_ != 0;
}

int DiagnosticLogs::retentionDays() const {
    std::lock_guard lock(settingsMutex_);
    return retentionDays_;
}

bool DiagnosticLogs::debugMode() const {
    std::lock_guard lock(settingsMutex_);
    return debugMode_;
}

std::string DiagnosticLogs::loginName() const {
    std::lock_guard lock(settingsMutex_);
    return loginName_;
}

void DiagnosticLogs::PurgeOldMainLogs() {
    const int64_t maxAge = (static_cast<int64_t>(retentionDays()) + 1) * kSecondsPerDay;
    const int64_t now = clock_.wallSeconds();
    // The folder is listed in full first: the purge's own lines may add today's main log to it.
    for (const std::string& name : MainLogNamesIn(settings_.dataFolder)) {
        const std::string path = pathOf(name);
        const std::optional<int64_t> writeTime = RegularFileWriteTime(path);
        if (!writeTime || now - *writeTime <= maxAge) {
            continue;
        }
        ::unlink(path.c_str());
        main("PurgeLogFile", "Remove old log file " + path);
    }
}

Status DiagnosticLogs::OpenLogFolder(DesktopShell& shell) const {
    const std::tm now = LocalTime(clock_.wallSeconds());
    std::string target = pathOf(TraceFileName(TraceFile::ScreenRecord, now));
    if (!Exists(target)) {
        target = pathOf(kConfigFileName);
    }
    return shell.showItemInFolder(target);
}

}  // namespace tx
