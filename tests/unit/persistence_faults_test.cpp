// Every store that rewrites or appends to a file, with its i-th file operation failing in turn
// (i = 1, 2, ... until a run no longer reaches operation i): after each run the file on disk is
// the old one intact or the new one whole, and the next start, with working files, recovers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/config_store.h"
#include "foundation/diagnostic_logs.h"
#include "foundation/local_time.h"
#include "foundation/log_file_names.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace tx {
namespace {

using test::FaultyFileIo;
using test::FileFault;
using test::ReadWholeFile;

constexpr FileFault kFaults[] = {FileFault::FailBefore, FileFault::ShortWrite};
// More operations than any of these runs takes: a run that still reaches the fault here loops.
constexpr int kOperationLimit = 20;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Runs `run(i)`, which arms `files` at operation i of the step under test, for i = 1, 2, ...
// until the fault no longer fires; `check` looks at the outcome of each run that met its fault.
template <class Run, class Check>
int ForEachFault(FaultyFileIo& files, FileFault fault, Run run, Check check) {
    int i = 1;
    for (; i <= kOperationLimit; ++i) {
        SCOPED_TRACE(std::string(test::FileFaultName(fault)) + " at operation " +
                     std::to_string(i));
        run(i);
        if (!files.fired()) {
            break;
        }
        check(i);
    }
    EXPECT_LE(i, kOperationLimit) << "the fault never stopped firing";
    return i - 1;
}

// ---- the atomic write ----------------------------------------------------------------------

class AtomicWriteFaultTest : public ::testing::Test {
  protected:
    test::TempFolder folder_;
    std::string path_ = folder_ / "state.xml";
    FaultyFileIo files_;
};

TEST_F(AtomicWriteFaultTest, TargetIsOldOrNewWholeAndTheNextWriteSucceeds) {
    const std::string oldContent(5000, 'o');
    const std::string newContent(7000, 'n');
    for (const FileFault fault : kFaults) {
        Status written;
        const int faults = ForEachFault(
            files_, fault,
            [&](int i) {
                folder_.write("state.xml", oldContent);
                files_.arm(i, fault);
                written = files_.writeAtomically(path_, newContent);
            },
            [&](int) {
                const std::string onDisk = ReadWholeFile(path_);
                EXPECT_TRUE(onDisk == oldContent || onDisk == newContent) << onDisk.size();
                if (!written) {
                    EXPECT_EQ(onDisk, oldContent) << "a failed write changed the target";
                }
                if (fault == FileFault::FailBefore) {
                    EXPECT_EQ(FilesIn(folder_.path()), std::vector<std::string>{"state.xml"})
                        << "a temporary file was left behind";
                }
                // The next start writes with working files.
                ASSERT_TRUE(SystemFileIo().writeAtomically(path_, newContent));
                EXPECT_EQ(ReadWholeFile(path_), newContent);
            });
        EXPECT_GE(faults, 3) << "temporary file, rename and folder flush each met a fault";
    }
}

// ---- the configuration store ---------------------------------------------------------------

class ConfigStoreFaultTest : public ::testing::Test {
  protected:
    std::string configPath() const { return folder_ / "config.xml"; }

    // The file as the last clean start left it: user name "old".
    void writeOldConfig() {
        std::filesystem::remove(configPath());
        std::filesystem::remove(configPath() + ".bad");
        ConfigStore clean(log_);
        clean.open(configPath(), "");
        clean.write(cfg::kLoginUserName, "old");
        ASSERT_TRUE(clean.save());
    }

    // What a fresh start reads from the folder.
    std::string nextStartUserName() {
        ConfigStore next(log_);
        next.open(configPath(), "");
        EXPECT_FALSE(std::filesystem::exists(configPath() + ".bad"))
            << "the file on disk was unreadable";
        const std::string name = next.read(cfg::kLoginUserName);
        next.write(cfg::kLoginUserName, "after");
        EXPECT_TRUE(next.save()) << "the next start cannot save";
        return name;
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    FaultyFileIo files_;
};

TEST_F(ConfigStoreFaultTest, FailedSaveLeavesTheOldFileOrTheNewOneAndTheNextStartReadsIt) {
    for (const FileFault fault : kFaults) {
        Status saved;
        std::string inMemory;
        const int faults = ForEachFault(
            files_, fault,
            [&](int i) {
                writeOldConfig();
                files_.disarm();
                ConfigStore store(log_, files_);
                store.open(configPath(), "");
                files_.arm(i, fault);
                store.write(cfg::kLoginUserName, "new");
                saved = store.save();
                inMemory = store.read(cfg::kLoginUserName);
            },
            [&](int) {
                EXPECT_EQ(inMemory, "new") << "a failed save keeps the in-memory document";
                const std::string name = nextStartUserName();
                EXPECT_TRUE(name == "old" || name == "new") << name;
                if (!saved) {
                    EXPECT_EQ(name, "old") << "a failed save changed the file";
                    EXPECT_TRUE(log_.contains("Cannot save the configuration: Injected fault"));
                }
            });
        EXPECT_GE(faults, 3);
    }
}

// ---- the diagnostic logs -------------------------------------------------------------------

class DiagnosticLogsFaultTest : public ::testing::Test {
  protected:
    DiagnosticLogsFaultTest() { clock_.wall = test::UtcSeconds(2026, 9, 20, 15, 4, 5); }

    std::string tracePath() const {
        return folder_ / TraceFileName(TraceFile::ScreenRecord, LocalTime(clock_.wall.load()));
    }
    DiagnosticLogs logsWith(FileIo& files) {
        return DiagnosticLogs({folder_.path(), "4242"}, clock_, server_, files);
    }

    test::ScopedTimeZone zone_{"UTC"};
    test::TempFolder folder_;
    test::FakeClock clock_;
    test::FakeServerTime server_;
    FaultyFileIo files_;
};

// The messages of the whole lines in a trace, in order; a fragment of a line fails the test.
std::vector<std::string> TraceMessages(std::string content) {
    const std::string bom = test::kUtf8Bom;
    EXPECT_TRUE(content.empty() || content.starts_with(bom)) << "the file lost its byte order mark";
    if (content.starts_with(bom)) {
        content.erase(0, bom.size());
    }
    std::vector<std::string> messages;
    size_t start = 0;
    for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = content.substr(start, end - start);
        const size_t bracket = line.rfind(']');
        messages.push_back(bracket == std::string::npos ? line : line.substr(bracket + 1));
    }
    EXPECT_EQ(start, content.size()) << "the file ends in a fragment: " << content.substr(start);
    return messages;
}

TEST_F(DiagnosticLogsFaultTest, FailedAppendKeepsEarlierLinesWholeAndLeavesNoFragment) {
    for (const FileFault fault : kFaults) {
        const int faults = ForEachFault(
            files_, fault,
            [&](int i) {
                std::filesystem::remove(tracePath());
                DiagnosticLogs clean = logsWith(SystemFileIo());
                clean.trace("f", "first line");
                clean.trace("f", "second line");
                files_.arm(i, fault);
                logsWith(files_).trace("f", "the line that meets the fault");
            },
            [&](int) {
                const std::vector<std::string> before = TraceMessages(ReadWholeFile(tracePath()));
                ASSERT_GE(before.size(), 2u);
                EXPECT_EQ(before[0], "first line");
                EXPECT_EQ(before[1], "second line");
                EXPECT_LE(before.size(), 3u);
                // The next start goes on writing whole lines.
                logsWith(SystemFileIo()).trace("f", "next start");
                const std::vector<std::string> after = TraceMessages(ReadWholeFile(tracePath()));
                ASSERT_EQ(after.size(), before.size() + 1);
                EXPECT_EQ(after.back(), "next start");
            });
        EXPECT_GE(faults, 2) << "the size lookup and the append each met a fault";
    }
}

TEST_F(DiagnosticLogsFaultTest, FailedFirstLineLeavesNoFileThatLacksItsByteOrderMark) {
    for (const FileFault fault : kFaults) {
        const int faults = ForEachFault(
            files_, fault,
            [&](int i) {
                std::filesystem::remove(tracePath());
                files_.arm(i, fault);
                logsWith(files_).trace("f", "the line that meets the fault");
            },
            [&](int) {
                const std::string content =
                    std::filesystem::exists(tracePath()) ? ReadWholeFile(tracePath()) : "";
                const std::vector<std::string> before = TraceMessages(content);
                EXPECT_LE(before.size(), 1u);
                logsWith(SystemFileIo()).trace("f", "next start");
                const std::string next = ReadWholeFile(tracePath());
                const std::vector<std::string> after = TraceMessages(next);
                ASSERT_EQ(after.size(), before.size() + 1);
                EXPECT_EQ(after.back(), "next start");
                EXPECT_EQ(next.find(test::kUtf8Bom, 1), std::string::npos)
                    << "a second byte order mark inside the file";
            });
        EXPECT_GE(faults, 4) << "size lookups, the mark and the line each met a fault";
    }
}

}  // namespace
}  // namespace tx
