#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/trace_process_log.h"
#include "platform/linux/posix_process_runner.h"
#include "protocol/network_speed_test.h"
#include "protocol/speed_test_log.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/recording_logger.h"
#include "tests/support/scripted_runner.h"
#include "tests/support/temp_folder.h"

namespace tx::test {
namespace {

std::string SavedLine(const std::string& speed) {
    return "2026-12-14 15:30:00 (" + speed + ") - '/data/download/speedtest.download' saved " +
           "[102400/102400]\n";
}

TEST(SpeedTestLogTest, TheLastCompletionLineGivesTheSpeed) {
    struct Case {
        std::string log;
        int64_t bitsPerSecond;
    };
    const Case cases[] = {
        {SavedLine("1.5 MB/s"), 12000000},
        {SavedLine("350 KB/s"), 2800000},
        {SavedLine("12 GB/s"), 12},
        {SavedLine("100 B/s"), 800},
        {SavedLine("1.5 MB/s") + SavedLine("350 KB/s"), 2800000},
        {SavedLine("350 KB/s") + "saved (1 MB/s) at the start of a line does not count\n", 2800000},
        {"Connecting to 127.0.0.1... connected.\nHTTP request sent, awaiting response... 200 OK\n",
         0},
        {"a line that was saved without brackets\n", 0},
        {SavedLine("1e30 MB/s"), 0},
        {SavedLine("fast MB/s"), 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        TempFolder folder;
        WriteWholeFile(folder / "speedtest.txt", c.log);
        RecordingLogger log;
        EXPECT_EQ(ParseNetworkSpeedFile(folder / "speedtest.txt", log), c.bitsPerSecond);
    }
}

TEST(SpeedTestLogTest, LogsEachSavedLineAndTheSpeedFound) {
    TempFolder folder;
    const std::string line = SavedLine("1.5 MB/s");
    WriteWholeFile(folder / "speedtest.txt", "preamble\n" + line);
    RecordingLogger log;
    EXPECT_EQ(ParseNetworkSpeedFile(folder / "speedtest.txt", log), 12000000);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "debug|ParseNetworkSpeedFile (ExtractLine|" + line.substr(0, line.size() - 1),
                  "debug|ParseNetworkSpeedFile (Found Speed)|1.5 MB/s 1.5 MB/s 12000000"}));

    EXPECT_EQ(ParseNetworkSpeedFile(folder / "missing.txt", log), 0);
    EXPECT_EQ(log.lines().back(),
              "debug|ParseNetworkSpeedFile|Cannot open file " + (folder / "missing.txt"));
}

class SpeedTestTest : public testing::Test {
  protected:
    SpeedTestTest() {
        for (const char* program : {"env", "wget"}) {
            ::chmod(programs_.write(program, "#!/bin/sh\n").c_str(), 0755);
        }
    }
    SpeedTestSettings settings(const std::string& address) const {
        SpeedTestSettings s;
        s.dataFolder = data_.path();
        s.address = address;
        s.programFolder = programs_.path();
        return s;
    }
    std::string downloadFile() const { return data_ / "download/speedtest.download"; }

    TempFolder data_;
    // Stands for the system's program folder.
    TempFolder programs_;
    ScriptedRunner runner_;
    RecordingLogger log_;
};

TEST_F(SpeedTestTest, RunsWgetThroughEnvWithTheAddressAsOneArgumentAfterDashes) {
    const std::string address = "https://speed.example/files/10MB.bin?a=1&b=2";
    runner_.program = [&](const CommandLine&) {
        WriteWholeFile(downloadFile(), "data");
        WriteWholeFile(data_ / "speedtest.txt", SavedLine("350 KB/s"));
        return kProcessEnded;
    };
    EXPECT_EQ(DoDetectNetworkSpeed(runner_, settings(address), log_), 2800000);
    ASSERT_EQ(runner_.calls.size(), 1u);
    const CommandLine& command = runner_.calls[0].command;
    EXPECT_EQ(command.program, programs_ / "env");
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"LC_ALL=C", programs_ / "wget", "-O", downloadFile(), "-o",
                                        data_ / "speedtest.txt", "--", address}));
    EXPECT_EQ(runner_.calls[0].timeoutSeconds, kSpeedTestTimeoutSeconds);
    EXPECT_FALSE(std::filesystem::exists(downloadFile()));
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "download"));
    EXPECT_TRUE(log_.contains("debug|DoDetectNetworkSpeed|Execute Command: " + programs_ / "env" +
                              " LC_ALL=C " + programs_ / "wget" + " -O " + downloadFile()));
    EXPECT_TRUE(log_.contains("debug|DoDetectNetworkSpeed|Command Status: 0"));
    EXPECT_TRUE(
        log_.contains("trace|DetectNetworkSpeedThread|Extracted file name = " + downloadFile()));
}

// The download tool is a system program: run only from its one folder, and only while nobody but
// its owner can change it.
TEST_F(SpeedTestTest, AToolOthersCouldChangeIsNotRun) {
    for (const char* program : {"env", "wget"}) {
        SCOPED_TRACE(program);
        ::chmod((programs_ / program).c_str(), 0777);
        EXPECT_EQ(DoDetectNetworkSpeed(runner_, settings("https://speed.example/f"), log_), 0);
        EXPECT_TRUE(runner_.calls.empty());
        EXPECT_TRUE(log_.contains("trace|DoDetectNetworkSpeed|Refused to run the speed test: " +
                                  programs_ / program + " may be changed by other users"));
        ::chmod((programs_ / program).c_str(), 0755);
    }
}

TEST_F(SpeedTestTest, RefusesAddressesThatAreNotHttpOrHttps) {
    const char* refused[] = {
        "ftp://speed.example/f", "file:///etc/passwd", "-O/tmp/x",    "--execute=x",
        "http://a b/f",          "http://a/f\n",       "httpx://a/f", ""};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_EQ(DoDetectNetworkSpeed(runner_, settings(address), log_), 0);
        EXPECT_FALSE(IsSpeedTestAddress(address));
    }
    EXPECT_TRUE(runner_.calls.empty());
    EXPECT_TRUE(IsSpeedTestAddress("HTTPS://speed.example/f"));
    EXPECT_TRUE(IsSpeedTestAddress("http://speed.example/f"));
}

TEST_F(SpeedTestTest, ARunThatDidNotEndOrWroteNoLogMeasuresNothing) {
    // A log of an earlier run must not count for a run that wrote none.
    WriteWholeFile(data_ / "speedtest.txt", SavedLine("1.5 MB/s"));
    runner_.program = [](const CommandLine&) { return kProcessEnded; };
    EXPECT_EQ(DoDetectNetworkSpeed(runner_, settings("http://speed.example/f"), log_), 0);

    runner_.program = [&](const CommandLine&) {
        WriteWholeFile(data_ / "speedtest.txt", SavedLine("1.5 MB/s"));
        WriteWholeFile(downloadFile(), "partial");
        return kProcessTimedOut;
    };
    EXPECT_EQ(DoDetectNetworkSpeed(runner_, settings("http://speed.example/f"), log_), 0);
    EXPECT_TRUE(log_.contains("debug|DoDetectNetworkSpeed|Command Status: 258"));
    EXPECT_FALSE(std::filesystem::exists(downloadFile()));
}

TEST_F(SpeedTestTest, MeasuresARealDownloadWithWget) {
    if (!std::filesystem::exists("/usr/bin/wget")) {
        GTEST_SKIP() << "wget is not installed";
    }
    LoopbackHttpServer server;
    const std::string payload(256 * 1024, 'x');
    server.routes().Get("/files/speed.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(payload, "application/octet-stream");
    });
    ASSERT_TRUE(server.start());
    TraceProcessLog runnerLog(log_);
    PosixProcessRunner runner(runnerLog);
    SpeedTestSettings real = settings(server.address("/files/speed.bin"));
    real.programFolder = kSystemProgramFolder;
    EXPECT_GT(DoDetectNetworkSpeed(runner, real, log_), 0);
    EXPECT_FALSE(std::filesystem::exists(downloadFile()));
}

}  // namespace
}  // namespace tx::test
