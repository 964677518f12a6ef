// Counting through the input-counting library, which is loaded for every use: a library that
// cannot be loaded counts nothing, is logged at every use and shown once per session.

#include "engine/library_input_meter.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

class LibraryInputMeterTest : public testing::Test {
  protected:
    LibraryInputMeter meterAt(const std::string& path) {
        return LibraryInputMeter(path, log_,
                                 [this](const MessageBox& box) { boxes_.push_back(box); });
    }
    // The main-log lines about loading the library.
    std::vector<std::string> loadFailures() const {
        std::vector<std::string> found;
        for (const test::RecordingLogger::Entry& entry : log_.entries()) {
            if (entry.kind == "main" &&
                entry.message.starts_with(LibraryInputMeter::kLoadFailedText)) {
                found.push_back(entry.message);
            }
        }
        return found;
    }

    test::TempFolder folder_;
    std::string missing_ = folder_ / LibraryInputMeter::kFileName;
    test::RecordingLogger log_;
    std::vector<MessageBox> boxes_;
};

TEST_F(LibraryInputMeterTest, AMissingLibraryIsShownOncePerSessionAndLoggedAtEveryUse) {
    LibraryInputMeter meter = meterAt(missing_);
    meter.install();
    EXPECT_EQ(meter.take(), InputCounts{});
    EXPECT_EQ(meter.take(), InputCounts{});
    meter.discard();
    meter.stop();

    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Load inputmeter.dll failed.");
    EXPECT_EQ(boxes_[0].icon, BoxIcon::Error);
    EXPECT_EQ(boxes_[0].buttons, BoxButtons::Ok);
    const std::vector<std::string> failures = loadFailures();
    ASSERT_EQ(failures.size(), 5u);
    for (const std::string& line : failures) {
        EXPECT_NE(line.find(missing_), std::string::npos) << line;  // the loader's own words
    }

    // The next session tells the person again.
    meter.install();
    EXPECT_EQ(meter.take(), InputCounts{});
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(loadFailures().size(), 7u);
}

TEST_F(LibraryInputMeterTest, ARelativePathIsNeverLoaded) {
    LibraryInputMeter meter = meterAt(LibraryInputMeter::kFileName);
    meter.install();
    ASSERT_EQ(loadFailures().size(), 1u);
    EXPECT_NE(loadFailures()[0].find("not an absolute path"), std::string::npos);
    EXPECT_EQ(boxes_.size(), 1u);
}

// The C library's absolute path, as the loader knows it: a library that loads but has none of
// the meter's functions.
std::string CLibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&::puts), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

TEST_F(LibraryInputMeterTest, ALibraryWithoutTheFunctionsFailsLikeAMissingOne) {
    const std::string path = CLibraryPath();
    ASSERT_TRUE(path.starts_with("/")) << path;
    LibraryInputMeter meter = meterAt(path);
    EXPECT_EQ(meter.take(), InputCounts{});
    ASSERT_EQ(loadFailures().size(), 1u);
    EXPECT_NE(loadFailures()[0].find("GetKeyStrokes"), std::string::npos) << loadFailures()[0];
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(LibraryInputMeterTest, TheBuiltLibraryLoadsAndCountsNothingBeforeItsHook) {
    LibraryInputMeter meter = meterAt(std::string(TX_APP_FOLDER) + LibraryInputMeter::kFileName);
    EXPECT_EQ(meter.take(), InputCounts{});
    meter.discard();
    meter.stop();
    EXPECT_TRUE(loadFailures().empty());
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace tx
