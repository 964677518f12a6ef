// A Qt tray icon over StatusNotifierItem, as a panel on the session bus meets it: the fake
// watcher says a host is there, so Qt (xcb) exports the icon and its menu over D-Bus, and the
// host's side reads the tooltip and the menu and clicks entries. The same calls serve the
// client's journeys.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/status_notifier_client.h"
#include "tests/support/temp_folder.h"

namespace tx::test {
namespace {

constexpr int kTrigger = 3;  // QSystemTrayIcon::Trigger, as the probe prints it

class StatusNotifierTrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(watcher_.waitUntilServing()) << watcher_.errors();
        // Qt picks D-Bus or XEmbed once, at its first tray call: the watcher is there already.
        SpawnOptions options;
        options.environment = EnvironmentWithout("QT_QPA_PLATFORM");
        options.environment.push_back("QT_QPA_PLATFORM=xcb");
        options.outputToPipe = true;
        icon_.emplace(TX_TRAY_ICON_PROBE, std::vector<std::string>{"Logging: Web Site"}, options);
        ASSERT_EQ(icon_->readLine(), "tray available");
        item_ = watcher_.waitForFirstItem();
        ASSERT_TRUE(item_) << "no item registered";
        auto menuPath = ReadMenuPath(*item_);
        ASSERT_TRUE(menuPath) << menuPath.message();
        menuPath_ = *menuPath;
    }

    StatusNotifierMenuEntry layout() {
        auto root = GetMenuLayout(*item_, menuPath_);
        EXPECT_TRUE(root) << root.message();
        return root ? *root : StatusNotifierMenuEntry{};
    }

    int argc_ = 1;
    char name_[16] = "sni-tray-test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    TempFolder scratch_;
    FakeStatusNotifierWatcher watcher_{TX_FAKE_SNI_WATCHER, scratch_};
    std::optional<RunningProgram> icon_;
    std::optional<StatusNotifierItemAddress> item_;
    std::string menuPath_;
};

TEST_F(StatusNotifierTrayTest, ExportsTheToolTipAndStatus) {
    auto toolTip = ReadToolTip(*item_);
    ASSERT_TRUE(toolTip) << toolTip.message();
    EXPECT_EQ(toolTip->title, "Logging: Web Site");
    auto status = ReadStatus(*item_);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(*status, "Active");
}

TEST_F(StatusNotifierTrayTest, ExportsTheMenuWithLabelsEnablingAndSubMenus) {
    const StatusNotifierMenuEntry root = layout();
    struct Row {
        std::string text;
        std::string label;
        bool enabled;
    };
    for (const Row& row : std::vector<Row>{{"Suspend", "_Suspend", true},
                                           {"Resume", "Resume", false},
                                           {"Go to", "Go to", true},
                                           {"Web Site", "Web Site", true},
                                           {"Log out", "Log out", true}}) {
        const auto entry = FindMenuEntry(root, row.text);
        ASSERT_TRUE(entry) << row.text;
        EXPECT_EQ(entry->label, row.label);
        EXPECT_EQ(entry->enabled, row.enabled) << row.text;
        EXPECT_NE(entry->id, 0) << row.text;
    }
    const auto goTo = FindMenuEntry(root, "Go to");
    ASSERT_TRUE(goTo);
    ASSERT_EQ(goTo->children.size(), 1U);
    EXPECT_EQ(goTo->children[0].label, "Web Site");
}

// A click reaches the QAction behind the entry, in a sub-menu too; activating the item arrives
// as Trigger, the only activation StatusNotifierItem has.
TEST_F(StatusNotifierTrayTest, ClicksReachTheActionsAndActivateArrivesAsTrigger) {
    const StatusNotifierMenuEntry root = layout();
    for (const std::string text : {"Suspend", "Web Site"}) {
        const auto entry = FindMenuEntry(root, text);
        ASSERT_TRUE(entry) << text;
        ASSERT_TRUE(ClickMenuEntry(*item_, menuPath_, entry->id));
        EXPECT_EQ(icon_->readLine(), "triggered " + text);
    }
    ASSERT_TRUE(ActivateItem(*item_));
    EXPECT_EQ(icon_->readLine(), "activated " + std::to_string(kTrigger));
}

}  // namespace
}  // namespace tx::test
