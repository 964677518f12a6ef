// The desktop client as a person uses it, on the test display against the development service
// over HTTPS: log in by typing, pick the project and task, then work the tray icon's menu (a real
// right click at the icon's position in trayer, or the exported menu over StatusNotifierItem):
// suspend, resume, switch project, log out. What the session did is read from its main log; the
// password must be in no file and no output.

#include "tests/x11/support/desktop_client_journey.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/status_notifier_client.h"
#include "tests/support/temp_folder.h"

namespace tx::test {
namespace {

using namespace std::chrono_literals;

class DesktopClientJourneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(journey_.startService(why)) << why;
    }

    // Types the name and password into the login dialog, then takes the first project and its
    // first task ("Web Site", "Design") with Enter.
    void logInAndStart() {
        const auto login = journey_.waitForWindow(" - Login");
        ASSERT_TRUE(login) << journey_.clientOutput();
        ASSERT_TRUE(journey_.typeInto(*login, std::string("type --delay 20 ") + kTwoProjectUser +
                                                  "\nkey Tab\ntype --delay 20 " +
                                                  kTwoProjectPassword + "\nkey Return"));
        const auto project = journey_.waitForWindow(" - Select your project");
        ASSERT_TRUE(project) << journey_.clientOutput();
        ASSERT_TRUE(journey_.typeInto(*project, "key Return"));
        const auto task = journey_.waitForWindow(" - Enter Task Information");
        ASSERT_TRUE(task) << journey_.clientOutput();
        ASSERT_TRUE(journey_.typeInto(*task, "key Return"));
        ASSERT_TRUE(logSays("Selected activityID=5 Name=Design"));
    }

    bool logSays(const std::string& text) {
        const bool said =
            Eventually([&] { return journey_.mainLogs().find(text) != std::string::npos; }, 30s);
        if (!said) {
            ADD_FAILURE() << "the log never said \"" << text << "\":\n" << journey_.mainLogs();
        }
        return said;
    }

    // A right click at the icon; true once the menu is up. A click that comes while Qt is still
    // closing the menu before opens nothing: the person clicks again.
    bool openMenu(const ScreenWindow& icon) {
        bool opened = false;
        for (int click = 0; click < 5 && !opened; ++click) {
            opened =
                journey_.actThenWaitForNewWindow([&] { return journey_.clickAt(icon, 3); }, 2s);
        }
        if (!opened) {
            ADD_FAILURE()
                << "no menu at the icon; the client's windows:\n"
                << RunCapturingOutput("/usr/bin/xwininfo", {"-root", "-tree"}, folder_).out;
        }
        return opened;
    }

    // Answers the suspend dialog with its OK.
    void confirmSuspend() {
        const auto confirmation = journey_.waitForWindow("Confirmation");
        ASSERT_TRUE(confirmation) << journey_.clientOutput();
        ASSERT_TRUE(journey_.typeInto(*confirmation, "key Return"));
        ASSERT_TRUE(logSays("The client is suspended."));
    }

    void logsOutAndKeepsThePasswordToItself() {
        EXPECT_TRUE(Eventually([&] { return journey_.client().hasEnded(); }, 60s))
            << journey_.clientOutput();
        EXPECT_EQ(journey_.client().wait(), 0) << journey_.clientOutput();
        EXPECT_NE(journey_.mainLogs().find("[OnLogout]"), std::string::npos) << journey_.mainLogs();
        EXPECT_EQ(journey_.filesHolding(kTwoProjectPassword), std::vector<std::string>{});
    }

    TempFolder folder_;
    DesktopClientJourney journey_{folder_};
};

// The contents of every file of the data folder, by path.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

TEST_F(DesktopClientJourneyTest, OverXEmbedTheMenuOpensAtTheIconAndRunsTheSession) {
    journey_.startClient();
    logInAndStart();
    const auto icon = journey_.waitForTrayIcon();
    ASSERT_TRUE(icon) << "no icon in the tray";

    // A second instance says so and leaves every file alone.
    const std::map<std::string, std::string> before = FilesOf(journey_.dataFolder());
    {
        const std::unique_ptr<RunningProgram> again = journey_.startAnotherClient();
        const auto box = journey_.waitForWindow("Tembrix Client");
        ASSERT_TRUE(box);
        ASSERT_TRUE(journey_.typeInto(*box, "key Return"));
        EXPECT_TRUE(Eventually([&] { return again->hasEnded(); }, 30s));
        EXPECT_EQ(again->wait(), 1);
    }
    EXPECT_EQ(FilesOf(journey_.dataFolder()), before);

    // Suspend: the fifth entry (Go to, Project, Update Task..., Suspend).
    ASSERT_TRUE(openMenu(*icon));
    ASSERT_TRUE(journey_.keys({"Down", "Down", "Down", "Down", "Return"}));
    confirmSuspend();

    // While suspended only Go to and Resume are offered before the privacy entry.
    ASSERT_TRUE(openMenu(*icon));
    ASSERT_TRUE(journey_.keys({"Down", "Down", "Return"}));
    ASSERT_TRUE(logSays("The client is resumed."));

    // The project sub-menu: the second project opens the task dialog for it.
    ASSERT_TRUE(openMenu(*icon));
    ASSERT_TRUE(journey_.keys({"Down", "Down"}));
    ASSERT_TRUE(journey_.actThenWaitForNewWindow([&] { return journey_.keys({"Right"}); }));
    ASSERT_TRUE(journey_.keys({"Down", "Return"}));
    const auto task = journey_.waitForWindow(" - Enter Task Information");
    ASSERT_TRUE(task) << journey_.clientOutput();
    ASSERT_TRUE(journey_.typeInto(*task, "key Return"));
    ASSERT_TRUE(logSays("Selected activityID=6 Name=Tickets"));

    // Log Out is the last entry.
    ASSERT_TRUE(openMenu(*icon));
    ASSERT_TRUE(journey_.keys({"Up", "Return"}));
    logsOutAndKeepsThePasswordToItself();
}

// A panel that speaks StatusNotifierItem: the icon registers with the watcher, its tooltip and
// menu are read over D-Bus and the menu's entries are clicked as the panel would.
class StatusNotifierJourneyTest : public DesktopClientJourneyTest {
  protected:
    // The tooltip once it holds `text`.
    bool toolTipSays(const StatusNotifierItemAddress& item, const std::string& text) {
        std::string last;
        const bool said = Eventually(
            [&] {
                const auto tip = ReadToolTip(item);
                last = tip ? tip->title + "|" + tip->text : tip.message();
                return last.find(text) != std::string::npos;
            },
            30s);
        if (!said) {
            ADD_FAILURE() << "the tooltip never said \"" << text << "\": " << last;
        }
        return said;
    }

    // The menu entry `label` once it has `enabled`.
    std::optional<StatusNotifierMenuEntry> entry(const StatusNotifierItemAddress& item,
                                                 const std::string& label, bool enabled) {
        std::optional<StatusNotifierMenuEntry> found;
        Eventually(
            [&] {
                const auto path = ReadMenuPath(item);
                if (!path) {
                    return false;
                }
                const auto root = GetMenuLayout(item, *path);
                found = root ? FindMenuEntry(*root, label) : std::nullopt;
                return found && found->enabled == enabled;
            },
            30s);
        return found && found->enabled == enabled ? found : std::nullopt;
    }

    bool click(const StatusNotifierItemAddress& item, const StatusNotifierMenuEntry& entry) {
        const auto path = ReadMenuPath(item);
        return path && ClickMenuEntry(item, *path, entry.id);
    }

    int argc_ = 1;
    char name_[16] = "sni-journey";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    TempFolder scratch_;
    std::optional<FakeStatusNotifierWatcher> watcher_{std::in_place, TX_FAKE_SNI_WATCHER, scratch_};
};

TEST_F(StatusNotifierJourneyTest, TheExportedTooltipAndMenuFollowTheSession) {
    // The watcher is there before the client's first tray call, so Qt exports the icon.
    ASSERT_TRUE(watcher_->waitUntilServing()) << watcher_->errors();
    // Qt 6.4's export of a menu over D-Bus never frees the items it made for the menu's
    // actions (they are Qt's, made in QMenu::actionEvent): the leak check would fail the exit of
    // every client whose menu was exported. The XEmbed journey keeps it.
    journey_.startClient({"ASAN_OPTIONS=detect_leaks=0"});
    logInAndStart();
    const auto item = watcher_->waitForFirstItem();
    ASSERT_TRUE(item) << "no item registered\n" << journey_.clientOutput();
    // The user name is cut after 12 characters.
    ASSERT_TRUE(toolTipSays(*item, "User: alice@exampl...\r\nStatus: active"));

    const auto suspend = entry(*item, "Suspend", true);
    ASSERT_TRUE(suspend);
    ASSERT_TRUE(entry(*item, "Resume", false));
    ASSERT_TRUE(click(*item, *suspend));
    confirmSuspend();
    ASSERT_TRUE(toolTipSays(*item, "Status: suspended"));

    // The menu was exported again with what it shows now.
    const auto resume = entry(*item, "Resume", true);
    ASSERT_TRUE(resume);
    ASSERT_TRUE(entry(*item, "Suspend", false));
    ASSERT_TRUE(click(*item, *resume));
    ASSERT_TRUE(logSays("The client is resumed."));
    ASSERT_TRUE(toolTipSays(*item, "Status: active"));

    // The panel restarts: the icon registers with the new one, its state kept.
    watcher_.reset();
    TempFolder again;
    watcher_.emplace(TX_FAKE_SNI_WATCHER, again);
    ASSERT_TRUE(watcher_->waitUntilServing()) << watcher_->errors();
    const auto back = watcher_->waitForFirstItem(60s);
    ASSERT_TRUE(back) << "the icon did not come back\n" << journey_.clientOutput();
    ASSERT_TRUE(toolTipSays(*back, "Status: active"));

    const auto logOut = entry(*back, "Log Out", true);
    ASSERT_TRUE(logOut);
    ASSERT_TRUE(click(*back, *logOut));
    logsOutAndKeepsThePasswordToItself();
}

}  // namespace
}  // namespace tx::test
