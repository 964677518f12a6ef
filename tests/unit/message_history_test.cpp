#include "ui/model/message_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/faulty_file_io.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using Texts = std::vector<std::string>;

class MessageHistoryTest : public ::testing::Test {
  protected:
    // A history loaded from the file, as the task dialog uses it.
    MessageHistory& loaded() {
        EXPECT_TRUE(history_.load());
        return history_;
    }
    std::string fileText() const { return test::ReadWholeFile(path_); }

    test::TempFolder folder_;
    std::string path_ = folder_ / "message_history.xml";
    test::RecordingLogger log_;
    test::FaultyFileIo files_;
    MessageHistory history_{path_, log_, files_};
};

TEST_F(MessageHistoryTest, AddsTextsPerProjectAndKeepsATrimmedDuplicateOnce) {
    struct Step {
        const char* projectId;
        const char* text;
    };
    const std::vector<Step> steps = {{"34", "Design review"},
                                     {"35", "Tickets"},
                                     {"34", "  Design review \n"},
                                     {"34", "Mockups"},
                                     {"34", "Design review"}};
    MessageHistory& history = loaded();
    for (const Step& step : steps) {
        ASSERT_TRUE(history.add(step.projectId, step.text));
    }
    EXPECT_EQ(history.read("34"), (Texts{"Design review", "Mockups"}));
    EXPECT_EQ(history.read("35"), (Texts{"Tickets"}));
    EXPECT_EQ(history.read("36"), Texts{});

    MessageHistory again(path_, log_);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.read("34"), (Texts{"Design review", "Mockups"}));
    EXPECT_NE(fileText().find("<messages projectid=\"35\">"), std::string::npos) << fileText();
}

TEST_F(MessageHistoryTest, TheFiftyFirstTextRemovesTheOldest) {
    MessageHistory& history = loaded();
    Texts expected;
    for (int i = 1; i <= 51; ++i) {
        ASSERT_TRUE(history.add("34", "text " + std::to_string(i)));
        if (i > 1) {
            expected.push_back("text " + std::to_string(i));
        }
    }
    EXPECT_EQ(history.read("34"), expected);
    EXPECT_EQ(fileText().find("<message>text 1</message>"), std::string::npos);
}

TEST_F(MessageHistoryTest, ReadSkipsBlankTextsAndStopsAtFifty) {
    std::string file = "<messagehistory><messages projectid=\"34\"><message>  </message>";
    Texts expected;
    for (int i = 1; i <= 52; ++i) {
        file += "<message>m" + std::to_string(i) + "</message>";
        if (i <= 50) {
            expected.push_back("m" + std::to_string(i));
        }
    }
    test::WriteWholeFile(path_, file + "<message/></messages></messagehistory>");
    EXPECT_EQ(loaded().read("34"), expected);
}

TEST_F(MessageHistoryTest, AMissingGarbledOrForeignFileStartsAnEmptyDocument) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
    };
    const std::vector<Case> cases = {
        {"missing", nullptr},
        {"garbled", "<messagehistory><messages projectid="},
        {"other root", "<CONFIG><messages projectid=\"34\"/></CONFIG>"},
        {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path_.c_str());
        if (c.content != nullptr) {
            test::WriteWholeFile(path_, c.content);
        }
        MessageHistory history(path_, log_);
        ASSERT_TRUE(history.load());
        EXPECT_EQ(history.read("34"), Texts{});
        EXPECT_NE(fileText().find("<messagehistory />"), std::string::npos) << fileText();
        ASSERT_TRUE(history.add("34", "first"));
        EXPECT_EQ(history.read("34"), (Texts{"first"}));
    }
}

TEST_F(MessageHistoryTest, AFailedSaveKeepsTheTextAndTheOldFile) {
    MessageHistory& history = loaded();
    ASSERT_TRUE(history.add("34", "kept"));
    const std::string before = fileText();
    files_.setDiskFull(true);
    EXPECT_FALSE(history.add("34", "not yet saved"));
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(history.read("34"), (Texts{"kept", "not yet saved"}));
    EXPECT_FALSE(log_.entries().empty());
    files_.setDiskFull(false);
    ASSERT_TRUE(history.add("34", "later"));
    EXPECT_NE(fileText().find("not yet saved"), std::string::npos);
}

}  // namespace
}  // namespace tx
