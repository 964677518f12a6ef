#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "platform/clock.h"
#include "platform/desktop_shell.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace tx {

// What the logs need to know about the process; fixed for its lifetime.
struct DiagnosticLogsSettings {
    // The folder that holds the logs; empty means the current directory.
    std::string dataFolder;
    // The process id text written into every line.
    std::string processId;
};

// The daily main log and the two monthly traces in the data folder. Every line opens its file,
// appends, and closes it again; one lock per object keeps lines from different threads whole.
// A line that cannot be written is dropped silently and leaves no part of it in the file.
class DiagnosticLogs final : public Logger {
  public:
    DiagnosticLogs(DiagnosticLogsSettings settings, const Clock& clock,
                   const ServerTimeSource& serverTime, FileIo& files = SystemFileIo());

    void main(std::string_view function, std::string_view message) override;
    void trace(std::string_view function, std::string_view message,
               TraceFile file = TraceFile::ScreenRecord) override;
    void debugTrace(std::string_view function, std::string_view message,
                    TraceFile file = TraceFile::ScreenRecord) override;

    // The main log is written while the switch is not 0.
    void setMainLogSwitch(int value);
    // Days a main log is kept after its last write; negative values count as 0.
    void setRetentionDays(int days);
    void setDebugMode(bool on);
    void setLoginName(std::string name);

    bool mainLogOn() const;
    int retentionDays() const;
    bool debugMode() const;
    std::string loginName() const;

    // Deletes the main logs not written for more than (retention days + 1) days and notes each
    // attempt in the main log. The traces are never deleted.
    void PurgeOldMainLogs();

    // Shows the data folder with this month's screen-record trace selected, or "config.xml"
    // while that trace does not exist.
    Status OpenLogFolder(DesktopShell& shell) const;

  private:
    void writeTraceLine(std::string_view function, std::string_view message, TraceFile file);
    std::string pathOf(std::string_view fileName) const;
    // Appends one line; the caller holds writeMutex_.
    void appendLine(const std::string& fileName, std::string_view line);

    const DiagnosticLogsSettings settings_;
    const Clock& clock_;
    const ServerTimeSource& serverTime_;
    FileIo& files_;

    mutable std::mutex settingsMutex_;
    int mainLogSwitch_;
    int retentionDays_;
    bool debugMode_ = false;
    std::string loginName_;

    std::mutex writeMutex_;
};

}  // namespace tx
