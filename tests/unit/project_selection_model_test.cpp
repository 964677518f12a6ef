#include "ui/model/project_selection_model.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

ProjectRecord Project(std::string id, std::string type, std::string name, bool active = true,
                      std::string description = "") {
    ProjectRecord project;
    project.id = std::move(id);
    project.type = std::move(type);
    project.name = std::move(name);
    project.active = active;
    project.description = std::move(description);
    return project;
}

TEST(ProjectSelectionModel, EntryTexts) {
    const std::string eighty(80, 'd');
    struct Case {
        ProjectRecord project;
        std::string text;
    } cases[] = {
        {Project("1", "native", "Web Site"), "Web Site\n"},
        {Project("1", "native", "Web Site", false), "Web Site (Inactive)\n"},
        {Project("1", "acme", "Site"), "Site (Acme project)\n"},
        {Project("1", "harvest", "Site", false), "Site (Harvest project)\n"},
        {Project("1", "native", "A", true, "Main\r\nsite\n"), "A\nMainsite"},
        {Project("1", "native", "A", true, eighty), "A\n" + eighty},
        {Project("1", "native", "A", true, eighty + "e"), "A\n" + eighty + "..."},
        {Project("1", "native", "A", true, std::string(79, 'd') + "\u00e9x"),
         "A\n" + std::string(79, 'd') + "\u00e9..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectListEntryText(c.project), c.text) << c.project.name;
    }
}

TEST(ProjectSelectionModel, InactiveProjectsAreDrawnInTheInactiveStyle) {
    const std::vector<ProjectEntry> entries =
        ProjectEntries({Project("1", "native", "A"), Project("2", "acme", "B", false)});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].inactive);
    EXPECT_TRUE(entries[1].inactive);
    EXPECT_EQ(entries[1].text, "B (Acme project)\n");
}

TEST(ProjectSelectionModel, InitialSelection) {
    const ProjectList list{Project("34", "native", "A"), Project("35", "native", "B"),
                           Project("36", "native", "C")};
    const ProjectSelectionSituation beforeLogging{false, false};
    const ProjectSelectionSituation logging{true, false};
    const ProjectSelectionSituation exception{true, true};
    struct Case {
        const char* name;
        ProjectSelectionSituation situation;
        DefaultProject defaultProject;
        std::optional<size_t> beingEdited;
        std::optional<size_t> selected;
    } cases[] = {
        {"default project", beforeLogging, {true, "35"}, 2, 1},
        {"default project off", beforeLogging, {false, "35"}, 2, 0},
        {"default project gone", beforeLogging, {true, "99"}, std::nullopt, 0},
        {"default project with an exception", {false, true}, {true, "36"}, std::nullopt, 2},
        {"being edited", logging, {true, "35"}, 2, 2},
        {"none being edited", logging, {true, "35"}, std::nullopt, 0},
        {"being edited past the list", logging, {}, 7, 0},
        {"exception", exception, {true, "35"}, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialProjectSelection(list, c.situation, c.defaultProject, c.beingEdited),
                  c.selected)
            << c.name;
    }
    EXPECT_EQ(InitialProjectSelection({}, beforeLogging, {}, std::nullopt), std::nullopt);
}

TEST(ProjectSelectionModel, CaptionPromptAndCancel) {
    EXPECT_EQ(ProjectSelectionCaption("Tembrix Client"), " Tembrix Client - Select your project");
    EXPECT_EQ(ProjectSelectionPrompt(""), "Please choose your project");
    EXPECT_EQ(ProjectSelectionPrompt("All"), "Please choose your project");
    EXPECT_EQ(ProjectSelectionPrompt("acme"), "Please choose your Acme project");

    struct Case {
        ProjectSelectionSituation situation;
        const char* text;
    } cases[] = {
        {{false, false}, "Exit"},
        {{false, true}, "Exit"},
        {{true, true}, "Exit"},
        {{true, false}, "Cancel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CancelButtonText(c.situation), c.text);
        EXPECT_EQ(CancelLogsOut(c.situation), std::string(c.text) == "Exit");
    }
}

TEST(ProjectSelectionModel, RefreshExceptionCode) {
    struct Case {
        int found, openedWith, inForce, code;
    } cases[] = {
        {0, 0, 0, 0},           {100061, 100078, 100078, 100061},
        {0, 100078, 0, 100078}, {0, 0, 100078, 100078},
        {0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefreshExceptionCode(c.found, c.openedWith, c.inForce), c.code)
            << c.found << " " << c.openedWith << " " << c.inForce;
    }
}

TEST(ProjectSelectionModel, RefreshReports) {
    const RefreshReport refreshed = ProjectRefreshReport(0, "", true, "TX");
    EXPECT_EQ(refreshed.box.text, "Project list has been refreshed");
    EXPECT_EQ(refreshed.box.caption, "TX - Success ");
    EXPECT_EQ(refreshed.box.icon, BoxIcon::Information);
    EXPECT_FALSE(refreshed.quit);

    const RefreshReport warned = ProjectRefreshReport(100078, "Limit reached.", true, "TX");
    EXPECT_EQ(warned.box.text, "Limit reached.");
    EXPECT_EQ(warned.box.caption, "TX - Warning ");
    EXPECT_EQ(warned.box.icon, BoxIcon::Warning);
    EXPECT_FALSE(warned.quit);

    const RefreshReport ending = ProjectRefreshReport(100061, "Gone.", false, "TX");
    EXPECT_EQ(ending.box.text,
              "Gone.\nThere is no more project for you to log time. TX will quit.");
    EXPECT_EQ(ending.box.caption, "TX - Warning ");
    EXPECT_TRUE(ending.quit);
}

}  // namespace
}  // namespace tx
