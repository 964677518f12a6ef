// The steps of the project and task requests under virtual time: the request's work first, then
// on the loop what it found, a warning box and, once it is closed, the data exception and the
// dialog's continuation.

#include "engine/project_request_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/holding_task_runner.h"
#include "tests/support/project_requests_test.h"

namespace tx {
namespace {

using std::chrono::milliseconds;
using Done = std::function<void(const ProjectRequestOutcome&)>;

ProjectRecord Project(std::string id, TaskList tasks) {
    ProjectRecord record;
    record.id = std::move(id);
    record.name = "P" + record.id;
    record.active = true;
    record.tasks = std::move(tasks);
    return record;
}

// Project 34 is current with its task 7 and is being edited.
class ProjectRequestStepsTest : public test::ProjectRequestsTest {
  protected:
    void SetUp() override {
        ProjectRequestsTest::SetUp();
        state_.replaceList({Project("34", {{"7", "Seven", "", false}})});
        ASSERT_TRUE(state_.setProjectBeingEdited(0));
        ASSERT_TRUE(state_.confirmTask(0, ""));
    }

    ProjectStepParts parts() { return ProjectStepParts{taskRunner_, loop_, sessionUi_, hooks_}; }
};

TEST_F(ProjectRequestStepsTest, WarningComesAfterTheWorkAndTheDataExceptionAfterTheWarning) {
    struct Case {
        const char* name;
        const char* reply;
        std::function<void(ProjectRequestSteps&, Done)> start;
        const char* box;
        // What the user sees in the list while the box is open.
        size_t projects;
        const char* currentTask;
        int deleted;
        int removed;
        bool ok;
    };
    const Case cases[] = {
        {"refused project list", "statuscode=0&reason=500001",
         [](ProjectRequestSteps& steps, Done done) { steps.refreshBeforeLogging(done); },
         "messageBox Error|Cannot retrieve the project list.\nCode: 500001\n\nPlease try again "
         "later.",
         1, "7", 0, 0, false},
        {"task list replacing the current task", "statuscode=1&activity=5:Design",
         [](ProjectRequestSteps& steps, Done done) { steps.getActivity(0, done); },
         "messageBox Warning|Your previously selected task has been deleted. \nYour selected "
         "task is now set to \n\n\"Design\" \n\nYou can change it as you wish.",
         1, "5", 0, 0, true},
        {"task list of a deleted project", "statuscode=5&reason=400002",
         [](ProjectRequestSteps& steps, Done done) { steps.getActivity(0, done); },
         "messageBox Error|Cannot retrieve the task list.\nCode: 400002\n\nPlease try again later.",
         1, "7", 1, 0, false},
        {"task list of a project the user was removed from", "statuscode=6&reason=400003",
         [](ProjectRequestSteps& steps, Done done) { steps.getActivity(0, done); },
         "messageBox Error|Cannot retrieve the task list.\nCode: 400003\n\nPlease try again later.",
         1, "7", 0, 1, false},
        {"refused task creation", "statuscode=0&reason=400009",
         [](ProjectRequestSteps& steps, Done done) { steps.createActivity("X", "", done); },
         "messageBox Error|Cannot create task.\n\nReason: \nThe task you are trying to create "
         "already exists.\nCode: 400009\n\nPlease try again later.",
         1, "7", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        hooks_ = {};
        sessionUi_.takeCalls();
        transport().script = {test::Reply(c.reply)};
        std::vector<std::string> done;
        ProjectRequestSteps steps(context(), parts());
        c.start(steps, [&done](const ProjectRequestOutcome& o) {
            done.push_back(o.ok ? "ok" : "failed");
        });

        // The work has run; its step waits for the loop.
        EXPECT_EQ(transport().posts.size(), 1u);
        EXPECT_TRUE(sessionUi_.calls.empty());

        loop_.advance(milliseconds(0));
        EXPECT_EQ(sessionUi_.takeCalls(), std::vector<std::string>{c.box});
        EXPECT_EQ(state_.projects().size(), c.projects);
        EXPECT_EQ(state_.currentTask()->id, c.currentTask);
        EXPECT_EQ(hooks_.deleted + hooks_.removed, 0) << "not before the box is closed";
        EXPECT_TRUE(done.empty());

        sessionUi_.answer(BoxAnswer::Ok);
        EXPECT_EQ(hooks_.deleted, c.deleted);
        EXPECT_EQ(hooks_.removed, c.removed);
        EXPECT_EQ(done, std::vector<std::string>{c.ok ? "ok" : "failed"});
        transport().posts.clear();
    }
}

TEST_F(ProjectRequestStepsTest, SystemMessageAndApplicationExceptionGoToTheSessionWithoutABox) {
    struct Case {
        const char* reply;
        size_t systemMessages;
        size_t appExceptions;
    };
    const Case cases[] = {
        {"statuscode=9&sysmsg=bye", 1, 0},
        {"statuscode=1&activity=7:Seven&exception_code=100078&exception_message=Limit", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        hooks_ = {};
        transport().script = {test::Reply(c.reply)};
        ProjectRequestSteps steps(context(), parts());
        bool finished = false;
        steps.getActivity(0, [&](const TaskListOutcome& outcome) {
            finished = true;
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(hooks_.systemMessages.size(), c.systemMessages)
                << "before the dialog goes on";
            EXPECT_EQ(hooks_.appExceptions.size(), c.appExceptions);
        });
        EXPECT_TRUE(hooks_.systemMessages.empty() && hooks_.appExceptions.empty())
            << "the work hands nothing to the session";
        loop_.advance(milliseconds(0));
        EXPECT_TRUE(finished);
        EXPECT_TRUE(sessionUi_.shownBoxes().empty());
    }
}

TEST_F(ProjectRequestStepsTest, NothingIsShownWhileTheRequestIsOut) {
    test::HoldingTaskRunner holding;
    ProjectRequestSteps steps(context(), {holding, loop_, sessionUi_, hooks_});
    transport().script = {test::Reply("statuscode=0&reason=1")};
    bool finished = false;
    steps.getProject([&finished](const ProjectListOutcome&) { finished = true; });
    loop_.advance(milliseconds(0));
    EXPECT_TRUE(transport().posts.empty());
    EXPECT_TRUE(sessionUi_.calls.empty());

    holding.releaseAll();
    loop_.advance(milliseconds(0));
    EXPECT_EQ(sessionUi_.shownBoxes().size(), 1u);
    sessionUi_.answer(BoxAnswer::Ok);
    EXPECT_TRUE(finished);
}

TEST_F(ProjectRequestStepsTest, AStepThatComesBackAfterItsDialogClosedIsDropped) {
    transport().script = {test::Reply("statuscode=0&reason=1")};
    bool finished = false;
    {
        ProjectRequestSteps steps(context(), parts());
        steps.getProject([&finished](const ProjectListOutcome&) { finished = true; });
    }
    loop_.advance(milliseconds(0));
    EXPECT_TRUE(sessionUi_.calls.empty());
    EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace tx
