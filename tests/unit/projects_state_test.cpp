#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "protocol/project_state.h"
#include "tests/support/recording_logger.h"

namespace tx {
namespace {

ProjectRecord Project(std::string id, bool active, TaskList tasks = {}) {
    ProjectRecord record;
    record.id = id;
    record.name = "P" + id;
    record.active = active;
    record.tasks = std::move(tasks);
    return record;
}

TaskList Tasks(std::initializer_list<const char*> ids) {
    TaskList tasks;
    for (const char* id : ids) {
        tasks.push_back({id, std::string("T") + id, "", false});
    }
    return tasks;
}

// A session logging task 6 of project 2, with project 3 being edited.
class ProjectStateTest : public testing::Test {
  protected:
    void SetUp() override {
        ProjectRecord second = Project("2", true, Tasks({"5", "6"}));
        second.settings.privacy = 1;
        second.settings.screenshotsPerSlot = 3;
        state_.replaceList({Project("1", true), second, Project("3", false, Tasks({"7"}))});
        ASSERT_TRUE(state_.setProjectBeingEdited(1));
        ASSERT_TRUE(state_.confirmTask(1, "writing"));
        ASSERT_TRUE(state_.setProjectBeingEdited(2));
    }
    ProjectState state_;
};

TEST_F(ProjectStateTest, ConfirmingMakesTheEditedProjectAndTaskCurrent) {
    EXPECT_EQ(state_.currentProject()->id, "2");
    EXPECT_EQ(state_.currentTask()->id, "6");
    EXPECT_EQ(state_.currentTask()->details, "writing");
    EXPECT_EQ(state_.projectBeingEdited()->id, "3");
    EXPECT_FALSE(state_.confirmTask(5, ""));
    EXPECT_FALSE(state_.setProjectBeingEdited(3));
}

TEST_F(ProjectStateTest, ReplacingTheListCarriesNothingOver) {
    state_.replaceList({Project("2", true)});
    EXPECT_FALSE(state_.currentProject());
    EXPECT_FALSE(state_.currentTask());
    EXPECT_FALSE(state_.projectBeingEdited());
    EXPECT_TRUE(state_.project(0)->tasks.empty());
}

TEST_F(ProjectStateTest, InSessionRefreshMovesTaskListsAndSettingsById) {
    const RefreshCarryOver carried =
        state_.adoptRefreshedList({Project("3", true), Project("4", true), Project("2", true)});
    EXPECT_TRUE(carried.currentProjectKept);
    EXPECT_TRUE(carried.hadCurrentTask);
    EXPECT_TRUE(carried.currentTaskKept);
    EXPECT_EQ(state_.currentProjectIndex(), 2u);
    EXPECT_EQ(state_.currentTask()->details, "writing");
    EXPECT_EQ(state_.projectBeingEditedIndex(), 0u);
    const ProjectList list = state_.projects();
    TaskList expectedTasks = Tasks({"5", "6"});
    expectedTasks[1].details = "writing";
    EXPECT_EQ(list[2].tasks, expectedTasks);
    EXPECT_EQ(list[2].settings.privacy, 1);
    EXPECT_EQ(list[2].settings.screenshotsPerSlot, 3);
    EXPECT_EQ(list[0].tasks, Tasks({"7"}));
    EXPECT_TRUE(list[1].tasks.empty());
}

TEST_F(ProjectStateTest, InSessionRefreshWithoutTheCurrentProjectActiveClearsIt) {
    for (ProjectList next : {ProjectList{Project("1", true), Project("3", true)},
                             ProjectList{Project("1", true), Project("2", false)}}) {
        SetUp();
        const RefreshCarryOver carried = state_.adoptRefreshedList(std::move(next));
        EXPECT_FALSE(carried.currentProjectKept);
        EXPECT_FALSE(state_.currentProject());
        EXPECT_FALSE(state_.currentTask());
    }
}

TEST_F(ProjectStateTest, EditedProjectThatIsNoLongerListedBecomesNone) {
    state_.adoptRefreshedList({Project("2", true)});
    EXPECT_FALSE(state_.projectBeingEdited());
    EXPECT_EQ(state_.currentProject()->id, "2");
}

TEST_F(ProjectStateTest, NewTaskListKeepsTheCurrentTaskByItsId) {
    const auto replaced = state_.updateTaskList(1, "2", [](ProjectRecord& project, bool&) {
        project.tasks = Tasks({"6", "8"});
    });
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(replaced->newCurrentTaskName);
    EXPECT_EQ(state_.currentTask()->id, "6");
}

TEST_F(ProjectStateTest, NewTaskListWithoutTheCurrentTaskMakesTheFirstOneCurrent) {
    const auto replaced = state_.updateTaskList(1, "2", [](ProjectRecord& project, bool&) {
        project.tasks = Tasks({"8", "9"});
    });
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->newCurrentTaskName, "T8");
    EXPECT_EQ(state_.currentTask()->id, "8");
}

TEST_F(ProjectStateTest, TaskListOfAnotherProjectLeavesTheCurrentTask) {
    const auto replaced = state_.updateTaskList(
        2, "3", [](ProjectRecord& project, bool&) { project.tasks = Tasks({"8"}); });
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(replaced->newCurrentTaskName);
    EXPECT_EQ(state_.currentTask()->id, "6");
}

TEST_F(ProjectStateTest, TaskListForARecordThatMovedIsRefused) {
    bool called = false;
    EXPECT_FALSE(state_.updateTaskList(1, "3", [&](ProjectRecord&, bool&) { called = true; }));
    EXPECT_FALSE(state_.updateTaskList(7, "2", [&](ProjectRecord&, bool&) { called = true; }));
    EXPECT_FALSE(called);
}

TEST_F(ProjectStateTest, ClearingTheCurrentProjectsTasksClearsTheCurrentTask) {
    state_.clearCurrentProjectTasks();
    EXPECT_FALSE(state_.currentTask());
    EXPECT_TRUE(state_.currentProject()->tasks.empty());
}

TEST_F(ProjectStateTest, ScreenRecordReplyUpdatesTheFirstProjectWithItsId) {
    test::RecordingLogger log;
    EXPECT_TRUE(state_.applyProjectOptions(
        "3", "statuscode=1&privacy_options=01&multiple_screenshots=1&need_blur_image=1", log));
    EXPECT_TRUE(state_.multipleScreenshots());
    EXPECT_TRUE(PrivacyModeOn(state_.project(2)->settings));
    EXPECT_TRUE(state_.project(2)->settings.blur);
    EXPECT_FALSE(state_.applyProjectOptions("99", "multiple_screenshots=0", log));
    EXPECT_TRUE(state_.multipleScreenshots());
}

// The cache sender updates records while the GUI thread refreshes the list: every reader sees a
// whole list, and the pointers always refer to records that exist.
TEST_F(ProjectStateTest, SenderUpdatesAndRefreshesRunConcurrently) {
    std::atomic<bool> done = false;
    std::thread sender([&] {
        NullLogger log;
        for (int i = 0; !done; ++i) {
            state_.applyProjectOptions(i % 2 ? "2" : "3", "num_screenshots=" + std::to_string(i),
                                       log);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        ProjectList next = {Project("2", true), Project("3", true)};
        if (i % 2) {
            next.insert(next.begin(), Project("1", true));
        }
        state_.adoptRefreshedList(std::move(next));
        const ProjectList list = state_.projects();
        EXPECT_EQ(list.size(), i % 2 ? 3u : 2u);
        const std::optional<TaskRecord> task = state_.currentTask();
        EXPECT_EQ(task ? task->id : "", "6");
        const std::optional<ProjectRecord> current = state_.currentProject();
        EXPECT_EQ(current ? current->tasks.size() : 0u, 2u);
    }
    done = true;
    sender.join();
}

}  // namespace
}  // namespace tx
