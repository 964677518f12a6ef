#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/autostart.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

class XdgAutostartTest : public testing::Test {
  protected:
    test::TempFolder home_;
    // A config folder that does not exist yet, as on a fresh account.
    std::string config_ = home_ / "config";
    XdgAutostart autostart_{config_};
};

TEST_F(XdgAutostartTest, WritesADesktopEntryNamedAfterTheValue) {
    ASSERT_TRUE(autostart_.add("Tembrix Client", "/opt/tembrix/txclient"));

    const std::string path = config_ + "/autostart/tembrix-client.desktop";
    EXPECT_EQ(autostart_.entryPath("Tembrix Client"), path);
    EXPECT_EQ(test::ReadWholeFile(path),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Tembrix Client\n"
              "Exec=\"/opt/tembrix/txclient\"\n"
              "X-GNOME-Autostart-enabled=true\n"
              "NoDisplay=false\n");
    EXPECT_TRUE(autostart_.exists("Tembrix Client"));
}

TEST_F(XdgAutostartTest, EntryFileNameIsTheNameInLowerCaseWithBlanksAsHyphens) {
    EXPECT_EQ(autostart_.entryPath("Acme  Time\tTracker"),
              config_ + "/autostart/acme--time-tracker.desktop");
}

// The file holds the Exec value escaped twice: first the quoting of an argument, then the
// escapes of every string value, so a literal backslash becomes four.
TEST_F(XdgAutostartTest, QuotesTheProgramPathForTheExecKey) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/home/bob/My Apps/txclient", R"("/home/bob/My Apps/txclient")"},
        {R"(/opt/say "hi"/txclient)", R"("/opt/say \\"hi\\"/txclient")"},
        {"/opt/$HOME/`x`/txclient", R"("/opt/\\$HOME/\\`x\\`/txclient")"},
        {R"(/opt/back\slash/txclient)", R"("/opt/back\\\\slash/txclient")"},
        {"/opt/100%/txclient", R"("/opt/100%%/txclient")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(autostart_.add("Tembrix Client", c.path));
        const std::string text = test::ReadWholeFile(autostart_.entryPath("Tembrix Client"));
        EXPECT_NE(text.find("\nExec=" + std::string(c.exec) + "\n"), std::string::npos) << text;
    }
}

TEST_F(XdgAutostartTest, AddingAgainReplacesTheEntryAndLeavesNoOtherFiles) {
    ASSERT_TRUE(autostart_.add("Tembrix Client", "/opt/old/txclient"));
    ASSERT_TRUE(autostart_.add("Tembrix Client", "/opt/new/txclient"));

    const std::string text = test::ReadWholeFile(autostart_.entryPath("Tembrix Client"));
    EXPECT_NE(text.find("Exec=\"/opt/new/txclient\""), std::string::npos) << text;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(config_ + "/autostart")) {
        EXPECT_EQ(entry.path().filename(), "tembrix-client.desktop");
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(XdgAutostartTest, RemoveDeletesTheEntryAndFailsWhenThereIsNone) {
    ASSERT_TRUE(autostart_.add("Tembrix Client", "/opt/tembrix/txclient"));
    ASSERT_TRUE(autostart_.add("Other Program", "/opt/other/other"));

    EXPECT_TRUE(autostart_.remove("Tembrix Client"));
    EXPECT_FALSE(autostart_.exists("Tembrix Client"));
    EXPECT_TRUE(autostart_.exists("Other Program"));

    const Status again = autostart_.remove("Tembrix Client");
    ASSERT_FALSE(again);
    EXPECT_NE(again.message().find("tembrix-client.desktop"), std::string::npos);
    EXPECT_EQ(again.error().code, ENOENT) << "the system's error number, as the log shows it";
}

TEST_F(XdgAutostartTest, FailsWhenTheAutostartFolderCannotBeMade) {
    home_.write("config/autostart", "a file where the folder should be");
    const Status added = autostart_.add("Tembrix Client", "/opt/tembrix/txclient");
    EXPECT_FALSE(added);
    EXPECT_NE(added.error().code, 0);
    EXPECT_FALSE(autostart_.exists("Tembrix Client"));
    const Status opened = autostart_.open();
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error().code, 0);
}

TEST_F(XdgAutostartTest, RefusesNamesThatWouldLeaveTheFolder) {
    EXPECT_FALSE(autostart_.add("../escape", "/opt/tembrix/txclient"));
    EXPECT_FALSE(autostart_.add("", "/opt/tembrix/txclient"));
    EXPECT_FALSE(std::filesystem::exists(config_ + "/escape.desktop"));
}

}  // namespace
}  // namespace tx
