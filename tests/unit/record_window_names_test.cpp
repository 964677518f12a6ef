#include "engine/record_window_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/suspension_marker.h"
#include "foundation/byte_list.h"

namespace tx {
namespace {

constexpr const char* kEditorPath = "/usr/bin/editor";

std::optional<ForegroundWindowInfo> Window(const std::string& title,
                                           const std::string& path = kEditorPath) {
    return ForegroundWindowInfo{title, path};
}

// The names of each interval in turn over one activity list.
class RecordWindowNamesTest : public ::testing::Test {
  protected:
    struct Named {
        std::string appName;
        std::string appPath;
        WindowVerdict verdict;
        friend bool operator==(const Named&, const Named&) = default;
    };

    Named name(const std::optional<ForegroundWindowInfo>& window) {
        Named named{"", "", WindowVerdict::Keep};
        list_.appendNamed({}, [&](ActivityRecord& record, PreviousWindow& previous) {
            named.verdict = NameRecordWindow(window, filters_, previous, record);
            named.appName = record.appName;
            named.appPath = record.appPath;
            return named.verdict == WindowVerdict::Keep;
        });
        return named;
    }
    static Named Full(const std::string& title, const std::string& path = kEditorPath) {
        return {ByteList(title), ByteList(path), WindowVerdict::Keep};
    }

    ActivityList list_;
    WindowFilters filters_;
    const Named same_{"-ss-", "-ss-", WindowVerdict::Keep};
};

TEST_F(RecordWindowNamesTest, SameWindowTwiceIsNamedOnceUntilTheListIsTaken) {
    EXPECT_EQ(name(Window("A")), (Named{"0x410x00",
                                        "0x2F0x750x730x720x2F0x620x690x6E0x2F0x650x64"
                                        "0x690x740x6F0x720x00",
                                        WindowVerdict::Keep}));
    EXPECT_EQ(name(Window("A")), same_);
    // Another title in the same program names the title alone.
    EXPECT_EQ(name(Window("B")), (Named{ByteList("B"), "-ss-", WindowVerdict::Keep}));

    (void)list_.detach();
    EXPECT_EQ(name(Window("B")), Full("B"));
    EXPECT_EQ(name(Window("B")), same_);
}

TEST_F(RecordWindowNamesTest, NoWindowOrAFilteredNameForgetsThePreviousWindow) {
    filters_.appName = "secret";
    EXPECT_EQ(name(Window("A")), Full("A"));
    EXPECT_EQ(name(std::nullopt),
              (Named{"Not Available (screensaver mode)", "Not Available", WindowVerdict::Keep}));
    EXPECT_EQ(name(Window("A")), Full("A"));
    EXPECT_EQ(name(Window("My SECRET notes")),
              (Named{"N/A (filtered)", "N/A", WindowVerdict::Keep}));
    EXPECT_EQ(name(Window("A")), Full("A"));
    filters_.appName = "secret;БАНК";
    EXPECT_EQ(name(Window("мой банк")), (Named{"N/A (filtered)", "N/A", WindowVerdict::Keep}));

    AppendSuspensionMarker(list_, 1000, 60);
    EXPECT_EQ(name(Window("A")), Full("A"));
}

// A screen-filtered interval is not sent, so the next record is compared with the last one sent.
TEST_F(RecordWindowNamesTest, ScreenFilteredWindowIsDroppedAndLeavesThePreviousWindow) {
    filters_.screen = "bank";
    filters_.appName = "bank";
    EXPECT_EQ(name(Window("A")), Full("A"));
    EXPECT_EQ(name(Window("Bank - Browser", "/usr/bin/browser")).verdict,
              WindowVerdict::ScreenFiltered);
    EXPECT_EQ(name(Window("A")), same_);

    filters_.appName = "";
    EXPECT_EQ(name(Window("Online BANK", "/usr/bin/browser")).verdict,
              WindowVerdict::ScreenFiltered);
    EXPECT_EQ(name(Window("Shop", "/usr/bin/browser")),
              (Named{ByteList("Shop"), ByteList("/usr/bin/browser"), WindowVerdict::Keep}));
    // No window is never screen filtered, even by a filter that matches every title.
    filters_.screen = ";;";
    EXPECT_EQ(name(std::nullopt).verdict, WindowVerdict::Keep);
    EXPECT_EQ(name(Window("Editor")).verdict, WindowVerdict::ScreenFiltered);
}

// A process that cannot be queried has an empty path, which is remembered like any other; but
// a forgotten window is no previous record, even for empty names.
TEST_F(RecordWindowNamesTest, EmptyNamesAreNamedAndRemembered) {
    EXPECT_EQ(name(Window("A", "")), (Named{ByteList("A"), "0x00", WindowVerdict::Keep}));
    EXPECT_EQ(name(Window("B", "")), (Named{ByteList("B"), "-ss-", WindowVerdict::Keep}));
    (void)list_.detach();
    EXPECT_EQ(name(Window("", "")), (Named{"0x00", "0x00", WindowVerdict::Keep}));
    // A window without either name cannot be told from none.
    EXPECT_EQ(name(Window("", "/usr/bin/a")),
              (Named{"0x00", ByteList("/usr/bin/a"), WindowVerdict::Keep}));
    EXPECT_EQ(name(Window("", "/usr/bin/b")),
              (Named{"-ss-", ByteList("/usr/bin/b"), WindowVerdict::Keep}));
}

TEST_F(RecordWindowNamesTest, TitleIsCutToItsFirst256Characters) {
    std::string accents;
    for (int n = 0; n < 300; ++n) {
        accents += "\xC3\xA9";  // é, two bytes
    }
    const std::string cut = accents.substr(0, 512);
    EXPECT_EQ(name(Window(accents)), Full(cut));
    // Titles that differ only after the cut are the same window.
    EXPECT_EQ(name(Window(cut + "x")), same_);

    struct Case {
        std::string title;
        size_t characters;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abc", 2, "ab"},
        {"abc", 5, "abc"},
        {"", 3, ""},
        {"a\xE2\x82\xAC"
         "b",
         2, "a\xE2\x82\xAC"},  // € is one character
        {"\xF0\x9F\x98\x80"
         "ab",
         1, "\xF0\x9F\x98\x80"},  // so is an emoji of four bytes
        {"\xFF\xFE"
         "ab",
         3,
         "\xFF\xFE"
         "a"},                            // each ill-formed byte is one
        {"ab\xE2\x82", 3, "ab\xE2\x82"},  // a cut-off sequence is kept whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutTitle(c.title, c.characters), c.expected) << c.title;
    }
}

TEST(SuspensionMarker, HasNoCountsAndTheSuspendedName) {
    ActivityList list;
    list.setPreviousWindow({"A", "/usr/bin/a"});
    AppendSuspensionMarker(list, 1789891260, 30);
    EXPECT_EQ(list.previousWindow(), PreviousWindow{});
    const std::vector<ActivityRecord> records = list.detach();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (ActivityRecord{"1789891260", "0", "0",
                                          "==Client Suspended==", "==Client Suspended==", 30, ""}));
}

}  // namespace
}  // namespace tx
