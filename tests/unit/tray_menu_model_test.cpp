#include "ui/model/tray_menu_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tx {
namespace {

ProjectRecord Project(std::string name, std::string type, int privacy = 0, int override = 0) {
    ProjectRecord project;
    project.id = name;
    project.name = std::move(name);
    project.type = std::move(type);
    project.active = true;
    project.settings.privacy = privacy;
    project.settings.managerOverride = override;
    return project;
}

TrayMenuInputs Inputs() {
    TrayMenuInputs in;
    in.siteName = "tembrix.example";
    in.projects = {Project("Web Site", "native"), Project("Board", "trello")};
    in.currentProject = 0;
    in.privacyProject = in.projects[0];
    return in;
}

// Every row with an id, sub-menu rows included, by id.
void Collect(const std::vector<TrayMenuRow>& rows, std::map<int, TrayMenuRow>& byId) {
    for (const TrayMenuRow& row : rows) {
        if (row.kind != TrayMenuRow::Kind::Separator) {
            byId[row.id] = row;
        }
        Collect(row.rows, byId);
    }
}

std::map<int, TrayMenuRow> Rows(const TrayMenuInputs& in) {
    std::map<int, TrayMenuRow> byId;
    Collect(BuildTrayMenu(in).rows, byId);
    return byId;
}

TEST(TrayMenuModel, RowsInOrder) {
    const TrayMenu menu = BuildTrayMenu(Inputs());
    std::vector<std::string> texts;
    for (const TrayMenuRow& row : menu.rows) {
        texts.push_back(row.kind == TrayMenuRow::Kind::Separator ? "-" : row.text);
    }
    const std::vector<std::string> expected = {"Go to tembrix.example",
                                               "-",
                                               "Project: Web Site",
                                               "Update Task...",
                                               "Suspend",
                                               "Resume",
                                               "Privacy mode is OFF (click to change) ...",
                                               "Time logged this session: 0 mins ...",
                                               "-",
                                               "Preferences...",
                                               "-",
                                               "About...",
                                               "-",
                                               "Log Out"};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(menu.shown);
    ASSERT_EQ(menu.rows[0].rows.size(), 2u);
    EXPECT_EQ(menu.rows[0].rows[0].id, 32806);
    EXPECT_EQ(menu.rows[0].rows[0].text, "View My Logged Time ...");
    EXPECT_EQ(menu.rows[0].rows[1].id, 32807);
    EXPECT_EQ(menu.rows[0].rows[1].text, "View My Projects ...");
}

TEST(TrayMenuModel, ProjectEntriesByTypeWithTheCurrentChecked) {
    TrayMenuInputs in = Inputs();
    in.currentProject = 1;
    const auto rows = Rows(in);
    EXPECT_EQ(rows.at(32783).text, "Project: Board (trello project)");
    EXPECT_EQ(rows.at(32900).text, "Web Site");
    EXPECT_FALSE(rows.at(32900).checked);
    EXPECT_EQ(rows.at(32901).text, "Board (trello project)");
    EXPECT_TRUE(rows.at(32901).checked);
}

struct EnablingCase {
    const char* state;
    bool suspended;
    bool resumeAllowed;
    bool terminating;
    // Enabled: project menu, Update Task, Suspend, Resume, privacy, time logged, Log Out.
    bool project, update, suspend, resume, privacy, time, logOut;
};

TEST(TrayMenuModel, EnablingBySessionState) {
    const EnablingCase cases[] = {
        {"active", false, false, false, true, true, true, false, true, true, true},
        {"suspended", true, true, false, false, false, false, true, true, true, true},
        {"suspended with an exception", true, false, false, false, false, false, false, true, true,
         true},
        {"terminating", true, true, true, false, false, false, false, false, false, false},
    };
    for (const EnablingCase& c : cases) {
        TrayMenuInputs in = Inputs();
        in.timeWidgetOn = true;
        in.suspended = c.suspended;
        in.resumeAllowed = c.resumeAllowed;
        in.terminating = c.terminating;
        const auto rows = Rows(in);
        EXPECT_EQ(rows.at(32783).enabled, c.project) << c.state;
        EXPECT_EQ(rows.at(32792).enabled, c.update) << c.state;
        EXPECT_EQ(rows.at(32791).enabled, c.suspend) << c.state;
        EXPECT_EQ(rows.at(32790).enabled, c.resume) << c.state;
        EXPECT_EQ(rows.at(32801).enabled, c.privacy) << c.state;
        EXPECT_EQ(rows.at(32798).enabled, c.time) << c.state;
        EXPECT_EQ(rows.at(32778).enabled, c.logOut) << c.state;
        EXPECT_TRUE(rows.at(32803).enabled) << c.state;
        EXPECT_TRUE(rows.at(32806).enabled) << c.state;
        EXPECT_EQ(BuildTrayMenu(in).shown, !c.terminating) << c.state;
    }
}

TEST(TrayMenuModel, TimeLoggedEntry) {
    TrayMenuInputs in = Inputs();
    in.slotsLogged = 7;
    EXPECT_EQ(Rows(in).at(32798).text, "Time logged this session: 70 mins ...");
    // Without the session history window the entry can do nothing.
    EXPECT_FALSE(Rows(in).at(32798).enabled);
    in.sessionHistoryAvailable = true;
    EXPECT_TRUE(Rows(in).at(32798).enabled);
    in.timeWidgetOn = true;
    in.sessionHistoryAvailable = false;
    EXPECT_EQ(Rows(in).at(32798).text, "Show Time Widget");
    EXPECT_TRUE(Rows(in).at(32798).enabled);
}

TEST(TrayMenuModel, PrivacyEntryFollowsTheProjectBeingEdited) {
    struct Case {
        int privacy, override;
        std::optional<bool> edited;
        const char* text;
    } cases[] = {
        {1, 0, true, "Privacy mode is ON (click to change) ..."},
        {1, 1, true, "Privacy mode is OFF (click to change) ..."},
        {0, 0, true, "Privacy mode is OFF (click to change) ..."},
        {1, 0, std::nullopt, "Privacy mode is OFF (click to change) ..."},
    };
    for (const Case& c : cases) {
        TrayMenuInputs in = Inputs();
        in.privacyProject.reset();
        if (c.edited) {
            in.privacyProject = Project("Other", "native", c.privacy, c.override);
        }
        EXPECT_EQ(Rows(in).at(32801).text, c.text) << c.privacy << c.override;
    }
}

TEST(TrayMenuModel, PreferencesGreyedUntilTheyCanOpen) {
    TrayMenuInputs in = Inputs();
    EXPECT_FALSE(Rows(in).at(32777).enabled);
    in.preferencesAvailable = true;
    EXPECT_TRUE(Rows(in).at(32777).enabled);
}

TEST(TrayMenuModel, OpensOnlyWithAProjectAndWithoutAShutdownMessage) {
    EXPECT_TRUE(TrayMenuOpens(false, true));
    EXPECT_FALSE(TrayMenuOpens(false, false));
    EXPECT_FALSE(TrayMenuOpens(true, true));
}

TEST(TrayMenuModel, SiteNameIsTheDispatchersHost) {
    EXPECT_EQ(SiteName("https://time.example.com/vud3/dispatcher.php"), "time.example.com");
    EXPECT_EQ(SiteName("http://127.0.0.1:18443/vud3/dispatcher.php"), "127.0.0.1");
    EXPECT_EQ(SiteName("time.example.com"), "time.example.com");
    EXPECT_EQ(SiteName(""), "");
}

TEST(TrayMenuModel, ProjectCommandsStandForPositionsUpTo33000) {
    EXPECT_EQ(ProjectEntryPosition(32900), 0u);
    EXPECT_EQ(ProjectEntryPosition(32905), 5u);
    EXPECT_EQ(ProjectEntryPosition(33000), 100u);
    EXPECT_EQ(ProjectEntryPosition(33001), std::nullopt);
    EXPECT_EQ(ProjectEntryPosition(32899), std::nullopt);
    EXPECT_EQ(ProjectEntryPosition(32791), std::nullopt);
}

}  // namespace
}  // namespace tx
