#include "foundation/diagnostic_logs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace tx {
namespace {

using test::FakeClock;
using test::FakeServerTime;
using test::FileExists;
using test::kUtf8Bom;
using test::ReadWholeFile;
using test::ScopedTimeZone;
using test::SetWriteTime;
using test::TempFolder;
using test::UtcSeconds;
using test::WriteWholeFile;

// Splits file content into its CR LF terminated lines; a trailing piece without CR LF is kept
// as a last line so that a torn write shows.
std::vector<std::string> Lines(std::string content) {
    if (content.starts_with(kUtf8Bom)) {
        content.erase(0, 3);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(content.substr(start, end - start));
    }
    if (start < content.size()) {
        lines.push_back(content.substr(start));
    }
    return lines;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RecordingShell final : public DesktopShell {
  public:
    Status showItemInFolder(const std::string& path) override {
        shown.push_back(path);
        return Status::ok();
    }
    std::vector<std::string> shown;
};

class DiagnosticLogsTest : public ::testing::Test {
  protected:
    DiagnosticLogsTest() {
        clock_.wall = UtcSeconds(2026, 9, 20, 15, 4, 5);
        logs_.setMainLogSwitch(1);
        logs_.setLoginName("alice");
    }

    std::string fileIn(const std::string& name) const { return folder_.file(name); }

    ScopedTimeZone zone_{"UTC"};
    TempFolder folder_;
    FakeClock clock_;
    FakeServerTime server_;
    DiagnosticLogs logs_{{folder_.path(), "4242"}, clock_, server_};
};

TEST_F(DiagnosticLogsTest, MainLogLineGoesToTodaysFile) {
    logs_.main("ReadServerInfo", "Server is up");

    EXPECT_EQ(ReadWholeFile(fileIn("txclient.20260920.log")),
              std::string(kUtf8Bom) +
                  "[09/20/2026 03:04:05PM][4242][alice][ReadServerInfo]Server is up\r\n");
}

TEST_F(DiagnosticLogsTest, TraceLineCarriesTheServerTime) {
    server_.now = int64_t{1} << 33;
    logs_.trace("[CTray]", "started");

    EXPECT_EQ(ReadWholeFile(fileIn("screenrecord_trace.2026-09.log")),
              std::string(kUtf8Bom) +
                  "[09/20/2026 03:04:05PM] [4242] [12:56:32 : 8589934592] [[CTray]]started\r\n");
}

TEST_F(DiagnosticLogsTest, UploadSelectorWritesTheUploadTrace) {
    logs_.trace("Upload", "one", TraceFile::Upload);

    EXPECT_EQ(Lines(ReadWholeFile(fileIn("upload_trace.2026-09.log"))).size(), 1u);
    EXPECT_FALSE(FileExists(fileIn("screenrecord_trace.2026-09.log")));
}

TEST_F(DiagnosticLogsTest, MainLogSwitchZeroWritesNoMainLogButTraceStillGrows) {
    logs_.setMainLogSwitch(0);
    logs_.main("f", "dropped");
    logs_.trace("f", "kept");
    logs_.trace("f", "kept too");

    EXPECT_FALSE(FileExists(fileIn("txclient.20260920.log")));
    EXPECT_EQ(Lines(ReadWholeFile(fileIn("screenrecord_trace.2026-09.log"))).size(), 2u);

    logs_.setMainLogSwitch(2);  // any value other than 0 is on
    logs_.main("f", "written");
    EXPECT_TRUE(FileExists(fileIn("txclient.20260920.log")));
}

TEST_F(DiagnosticLogsTest, MidnightStartsANewMainLogButNotANewTrace) {
    clock_.wall = UtcSeconds(2026, 9, 20, 23, 59, 59);
    logs_.main("f", "before");
    logs_.trace("f", "before");
    clock_.wall = UtcSeconds(2026, 9, 21, 0, 0, 1);
    logs_.main("f", "after");
    logs_.trace("f", "after");

    const std::string before = ReadWholeFile(fileIn("txclient.20260920.log"));
    const std::string after = ReadWholeFile(fileIn("txclient.20260921.log"));
    EXPECT_EQ(before, std::string(kUtf8Bom) + "[09/20/2026 11:59:59PM][4242][alice][f]before\r\n");
    EXPECT_EQ(after, std::string(kUtf8Bom) + "[09/21/2026 12:00:01AM][4242][alice][f]after\r\n");
    EXPECT_EQ(Lines(ReadWholeFile(fileIn("screenrecord_trace.2026-09.log"))).size(), 2u);
}

TEST_F(DiagnosticLogsTest, MonthBoundaryStartsANewTrace) {
    clock_.wall = UtcSeconds(2026, 9, 30, 23, 59, 59);
    logs_.trace("f", "september");
    clock_.wall = UtcSeconds(2026, 10, 1, 0, 0, 1);
    logs_.trace("f", "october");

    const auto september = Lines(ReadWholeFile(fileIn("screenrecord_trace.2026-09.log")));
    const auto october = Lines(ReadWholeFile(fileIn("screenrecord_trace.2026-10.log")));
    ASSERT_EQ(september.size(), 1u);
    ASSERT_EQ(october.size(), 1u);
    EXPECT_TRUE(september[0].ends_with("september"));
    EXPECT_TRUE(october[0].ends_with("october"));
}

TEST_F(DiagnosticLogsTest, ByteOrderMarkOnlyAtTheStartOfNewOrEmptyFiles) {
    const std::string trace = fileIn("screenrecord_trace.2026-09.log");
    const std::string mainLog = fileIn("txclient.20260920.log");
    WriteWholeFile(mainLog, "[earlier line]\r\n");  // holds lines: no mark added
    WriteWholeFile(trace, "");                      // empty: gets the mark

    logs_.main("f", "one");
    logs_.main("f", "two");
    logs_.trace("f", "one");
    logs_.trace("f", "two");

    const std::string mainContent = ReadWholeFile(mainLog);
    EXPECT_EQ(CountOf(mainContent, kUtf8Bom), 0u);
    EXPECT_TRUE(mainContent.starts_with("[earlier line]\r\n["));
    const std::string traceContent = ReadWholeFile(trace);
    EXPECT_TRUE(traceContent.starts_with(kUtf8Bom));
    EXPECT_EQ(CountOf(traceContent, kUtf8Bom), 1u);
    EXPECT_EQ(Lines(traceContent).size(), 2u);
}

TEST_F(DiagnosticLogsTest, DebugTraceWritesOnlyInDebugMode) {
    const std::string trace = fileIn("screenrecord_trace.2026-09.log");
    const std::string upload = fileIn("upload_trace.2026-09.log");
    logs_.debugTrace("f", "hidden");
    EXPECT_FALSE(FileExists(trace));

    logs_.setDebugMode(true);
    logs_.debugTrace("f", "shown");
    logs_.debugTrace("f", "shown in upload", TraceFile::Upload);
    logs_.setDebugMode(false);
    logs_.debugTrace("f", "hidden again");

    const auto lines = Lines(ReadWholeFile(trace));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("[f]shown"));
    EXPECT_EQ(Lines(ReadWholeFile(upload)).size(), 1u);
}

TEST_F(DiagnosticLogsTest, UnwritableFolderLosesLinesSilently) {
    DiagnosticLogs logs({folder_.file("missing"), "1"}, clock_, server_);
    logs.setMainLogSwitch(1);
    logs.main("f", "lost");
    logs.trace("f", "lost");
    EXPECT_FALSE(FileExists(folder_.file("missing")));
}

TEST_F(DiagnosticLogsTest, EmptyDataFolderMeansTheCurrentDirectory) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    DiagnosticLogs logs({"", "1"}, clock_, server_);
    logs.trace("f", "here");
    std::filesystem::current_path(previous);

    EXPECT_TRUE(FileExists(fileIn("screenrecord_trace.2026-09.log")));
}

TEST_F(DiagnosticLogsTest, ConcurrentWritersLeaveOnlyWholeLines) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    const std::string padding(300, 'x');  // long lines make a torn write likelier to show
    auto messageOf = [&](int i) { return padding + std::to_string(i); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLinesEach; ++i) {
                logs_.trace("T" + std::to_string(t), messageOf(i));
                logs_.main("T" + std::to_string(t), messageOf(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    std::vector<std::string> expectedTrace;
    std::vector<std::string> expectedMain;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLinesEach; ++i) {
            const std::string function = "[T" + std::to_string(t) + "]";
            expectedTrace.push_back("[09/20/2026 03:04:05PM] [4242] [00:00:00 : 0] " + function +
                                    messageOf(i));
            expectedMain.push_back("[09/20/2026 03:04:05PM][4242][alice]" + function +
                                   messageOf(i));
        }
    }
    const struct {
        std::string file;
        std::vector<std::string>& expected;
    } logs[] = {{"screenrecord_trace.2026-09.log", expectedTrace},
                {"txclient.20260920.log", expectedMain}};
    for (const auto& log : logs) {
        SCOPED_TRACE(log.file);
        const std::string content = ReadWholeFile(fileIn(log.file));
        EXPECT_EQ(CountOf(content, kUtf8Bom), 1u);
        std::vector<std::string> lines = Lines(content);
        std::sort(lines.begin(), lines.end());
        std::sort(log.expected.begin(), log.expected.end());
        EXPECT_TRUE(lines == log.expected);
    }
}

// Purging: "now" is fixed; files are aged by setting their last-write time.
class DiagnosticLogsPurgeTest : public DiagnosticLogsTest {
  protected:
    void createAged(const std::string& name, int64_t ageSeconds) {
        WriteWholeFile(fileIn(name), "line\r\n");
        SetWriteTime(fileIn(name), clock_.wall - ageSeconds);
    }
    std::vector<std::string> mainLogLines() {
        return Lines(ReadWholeFile(fileIn("txclient.20260920.log")));
    }

    static constexpr int64_t kDay = 86400;
};

TEST_F(DiagnosticLogsPurgeTest, DeletesMainLogsOlderThanRetentionPlusOneDay) {
    struct Case {
        int retentionDays;
        int64_t limitSeconds;
    };
    const Case cases[] = {{0, kDay}, {10, 11 * kDay}, {-3, kDay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retentionDays);
        logs_.setRetentionDays(c.retentionDays);
        createAged("txclient.20200101.log", c.limitSeconds + 1);
        createAged("txclient.20200102.log", c.limitSeconds);

        logs_.PurgeOldMainLogs();

        EXPECT_FALSE(FileExists(fileIn("txclient.20200101.log")));
        EXPECT_TRUE(FileExists(fileIn("txclient.20200102.log")));
        std::filesystem::remove(fileIn("txclient.20200102.log"));
        std::filesystem::remove(fileIn("txclient.20260920.log"));
    }
}

TEST_F(DiagnosticLogsPurgeTest, LeavesTracesOtherFilesAndFoldersAlone) {
    logs_.setRetentionDays(0);
    const int64_t old = 400 * kDay;
    const char* kept[] = {"screenrecord_trace.2025-01.log", "upload_trace.2025-01.log", "notes.log",
                          "txclient.20250101.log.bak", "config.xml"};
    for (const char* name : kept) {
        createAged(name, old);
    }
    ASSERT_TRUE(std::filesystem::create_directory(fileIn("txclient.folder.log")));
    SetWriteTime(fileIn("txclient.folder.log"), clock_.wall - old);
    createAged("txclient.old.log", old);

    logs_.PurgeOldMainLogs();

    for (const char* name : kept) {
        EXPECT_TRUE(FileExists(fileIn(name))) << name;
    }
    EXPECT_TRUE(FileExists(fileIn("txclient.folder.log")));
    EXPECT_FALSE(FileExists(fileIn("txclient.old.log")));
    const auto lines = mainLogLines();
    ASSERT_EQ(lines.size(), 1u);
}

TEST_F(DiagnosticLogsPurgeTest, NotesEachDeletionWithTheFullPath) {
    logs_.setRetentionDays(0);
    createAged("txclient.20200101.log", 2 * kDay);

    logs_.PurgeOldMainLogs();

    const auto lines = mainLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[09/20/2026 03:04:05PM][4242][alice][PurgeLogFile]Remove old log file " +
                            fileIn("txclient.20200101.log"));
}

TEST_F(DiagnosticLogsPurgeTest, DataFolderWithTrailingSlashGivesOneSeparator) {
    DiagnosticLogs logs({folder_.path() + "/", "4242"}, clock_, server_);
    logs.setMainLogSwitch(1);
    logs.setRetentionDays(0);
    createAged("txclient.20200101.log", 2 * kDay);

    logs.PurgeOldMainLogs();

    const auto lines = mainLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("Remove old log file " + fileIn("txclient.20200101.log")));
}

TEST_F(DiagnosticLogsPurgeTest, PurgeWithMainLogOffStillDeletes) {
    logs_.setMainLogSwitch(0);
    logs_.setRetentionDays(0);
    createAged("txclient.20200101.log", 2 * kDay);

    logs_.PurgeOldMainLogs();

    EXPECT_FALSE(FileExists(fileIn("txclient.20200101.log")));
    EXPECT_FALSE(FileExists(fileIn("txclient.20260920.log")));
}

TEST_F(DiagnosticLogsTest, OpenLogFolderSelectsTheTraceOrElseConfig) {
    for (const std::string& dataFolder : {folder_.path(), folder_.path() + "/"}) {
        SCOPED_TRACE(dataFolder);
        std::filesystem::remove(fileIn("screenrecord_trace.2026-09.log"));
        DiagnosticLogs logs({dataFolder, "1"}, clock_, server_);
        RecordingShell shell;

        EXPECT_TRUE(logs.OpenLogFolder(shell).isOk());
        logs.trace("f", "now it exists");
        EXPECT_TRUE(logs.OpenLogFolder(shell).isOk());

        EXPECT_EQ(shell.shown,
                  (std::vector<std::string>{fileIn("config.xml"),
                                            fileIn("screenrecord_trace.2026-09.log")}));
    }
}

TEST_F(DiagnosticLogsTest, OpenLogFolderIgnoresLastMonthsTrace) {
    logs_.trace("f", "september");
    clock_.wall = UtcSeconds(2026, 10, 1, 0, 0, 1);
    RecordingShell shell;

    EXPECT_TRUE(logs_.OpenLogFolder(shell).isOk());

    EXPECT_EQ(shell.shown, std::vector<std::string>{fileIn("config.xml")});
}

}  // namespace
}  // namespace tx
