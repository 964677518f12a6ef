#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/task_creation_request.h"
#include "protocol/task_list_request.h"
#include "tests/support/project_requests_test.h"

namespace tx {
namespace {

constexpr const char* kTaskListBody =
    "action=getactivity&type=windows&userid=12&projectid=34&mytime=1700000000&auth=";
constexpr const char* kTaskListSigned = "userid=12&projectid=34&mytime=1700000000";
constexpr const char* kTaskReply =
    "statuscode=1&activity=5:Design;6:Review&activity_always_active=6&canaddtask=1&"
    "privacy_options=01&allow_add_offline=1&num_screenshots=2&multiple_screenshots=1&"
    "enable_screenshot_capture=0&need_blur_image=1&blur_index=8&refresh_token=1";
const std::string kReplacedWarning =
    "Your previously selected task has been deleted. \nYour selected task is now set to "
    "\n\n\"Design\" \n\nYou can change it as you wish.";

ProjectRecord Project(std::string id, TaskList tasks = {}) {
    ProjectRecord record;
    record.id = id;
    record.type = "native";
    record.active = true;
    record.tasks = std::move(tasks);
    return record;
}

// Project 33 is current with its task 9; project 34, with task 7 current, is being edited.
class TaskRequestsTest : public test::ProjectRequestsTest {
  protected:
    void SetUp() override {
        ProjectRequestsTest::SetUp();
        state_.replaceList({Project("33", {{"9", "Nine", "", false}}),
                            Project("34", {{"7", "Seven", "", false}})});
        selectCurrent(0, 0);
        ASSERT_TRUE(state_.setProjectBeingEdited(1));
    }

    void selectCurrent(size_t project, size_t task) {
        ASSERT_TRUE(state_.setProjectBeingEdited(project));
        ASSERT_TRUE(state_.confirmTask(task, ""));
    }

    bool getActivity() {
        const TaskListOutcome outcome = ProjectRequestsTest::getActivity(context(), 1);
        tokenRefresh_ = outcome.tokenRefresh;
        return outcome.ok;
    }

    // The task creation as the add-task dialog runs it; `newId` gets the new id on success.
    bool createActivity(const std::string& name, const std::string& description,
                        std::string& newId) {
        const TaskCreationOutcome outcome =
            ProjectRequestsTest::createActivity(context(), name, description);
        if (outcome.ok) {
            newId = outcome.newId;
        }
        return outcome.ok;
    }

    ProjectRecord edited() const { return *state_.project(1); }

    int tokenRefresh_ = -1;
};

TEST_F(TaskRequestsTest, TaskListBodyIsSignedOverItsSectionAndMayAskForNoThirdPartyFetch) {
    ASSERT_FALSE(getActivity());
    const std::string auth = test::ReferenceHmacHex(test::kSigningKey, kTaskListSigned);
    EXPECT_EQ(winHttp_.posts.front().body, kTaskListBody + auth);

    config_.writeYesNo(cfg::kThirdPartyFetch, false);
    winHttp_.posts.clear();
    ASSERT_FALSE(getActivity());
    EXPECT_EQ(winHttp_.posts.front().body, kTaskListBody + auth + "&fetch_thirdparty=0");
}

TEST_F(TaskRequestsTest, WinHttpTaskListIsTriedThreeTimesWithRaisedTimeOuts) {
    winHttp_.script = {test::NoReply(), test::NoReply(), test::Reply(kTaskReply)};
    ASSERT_TRUE(getActivity());
    ASSERT_EQ(winHttp_.posts.size(), 3u);
    for (const test::RecordedPost& post : winHttp_.posts) {
        EXPECT_EQ(post.options.connectTimeoutMs, 120000);
        EXPECT_EQ(post.options.sendTimeoutMs, 60000);
        EXPECT_EQ(post.options.receiveTimeoutMs, 60000);
    }
    for (const char* line : {"Get tasks (num_try=0) status=0", "Get tasks (num_try=1) status=0",
                             "Get tasks (num_try=2) status=1"}) {
        EXPECT_TRUE(logged(std::string("main|[GetActivity]|") + line)) << line;
        EXPECT_TRUE(logged(std::string("debug|[GetActivity]|") + line)) << line;
    }
}

TEST_F(TaskRequestsTest, FailedTaskListLeavesTheProjectAsItWas) {
    const ProjectRecord before = edited();
    EXPECT_FALSE(getActivity());
    EXPECT_EQ(winHttp_.posts.size(), 3u);
    EXPECT_TRUE(logged("main|[GetActivity]|Get tasks unsuccessfully"));
    EXPECT_TRUE(logged("debug|GetActivity|Request to get tasks failed"));

    variation_ = HttpVariation::WinInet;
    EXPECT_FALSE(getActivity());
    EXPECT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(winInet_.posts.front().options.connectTimeoutMs, 0);
    EXPECT_EQ(edited(), before);
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
}

TEST_F(TaskRequestsTest, TaskListReplySetsTasksAndProjectValues) {
    winHttp_.script = {test::Reply(kTaskReply)};
    ASSERT_TRUE(getActivity());
    EXPECT_EQ(tokenRefresh_, 1);
    const ProjectRecord project = edited();
    EXPECT_EQ(project.tasks, (TaskList{{"5", "Design", "", false}, {"6", "Review", "", true}}));
    EXPECT_TRUE(project.settings.canAddTasks);
    EXPECT_TRUE(PrivacyModeOn(project.settings));
    EXPECT_TRUE(project.settings.discardTime);
    EXPECT_TRUE(project.settings.offlineTime);
    EXPECT_EQ(project.settings.screenshotsPerSlot, 2);
    EXPECT_FALSE(project.settings.screenshotCapture);
    EXPECT_TRUE(project.settings.blur);
    EXPECT_EQ(project.settings.blurIndex, 8);
    EXPECT_TRUE(state_.multipleScreenshots());
    EXPECT_TRUE(logged("main|[GetTask]|Get tasks successfully"));
    EXPECT_TRUE(logged("debug|GetActivity|[GetActivity] DoGetActivity(), need_refresh_token=1"));
    // The current task belongs to another project.
    EXPECT_EQ(state_.currentTask()->id, "9");
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
}

TEST_F(TaskRequestsTest, EmptyTaskListGetsTheDefaultTask) {
    for (const char* reply : {"statuscode=1", "statuscode=1&activity=;5:Design"}) {
        SCOPED_TRACE(reply);
        winHttp_.script = {test::Reply(reply)};
        ASSERT_TRUE(getActivity());
        EXPECT_EQ(edited().tasks, TaskList{DefaultTask()});
        EXPECT_FALSE(edited().settings.canAddTasks);
        EXPECT_EQ(tokenRefresh_, 0);
    }
}

TEST_F(TaskRequestsTest, CurrentTaskGoneFromTheCurrentProjectIsReplacedWithAWarning) {
    selectCurrent(1, 0);
    winHttp_.script = {test::Reply(kTaskReply)};
    ASSERT_TRUE(getActivity());
    EXPECT_EQ(state_.currentTask()->id, "5");
    EXPECT_EQ(sessionUi_.shownBoxes(),
              (std::vector<test::ShownMessage>{{kReplacedWarning, "Warning"}}));
}

TEST_F(TaskRequestsTest, RefusedTaskListShowsTheReasonAndRaisesDataExceptions) {
    struct Case {
        const char* reply;
        const char* text;
        int deleted;
        int removed;
        size_t systemMessages;
    };
    const Case cases[] = {
        {"statuscode=5&reason=400002",
         "Cannot retrieve the task list.\nCode: 400002\n\nPlease try again later.", 1, 0, 0},
        {"statuscode=6&reason=400003",
         "Cannot retrieve the task list.\nCode: 400003\n\nPlease try again later.", 0, 1, 0},
        {"statuscode=3&reason=400007",
         "Cannot retrieve the task list.\n\nReason: \nError communicating with the third-party "
         "server.\nPlease check your configuration.\nCode: 400007\n\nPlease try again later.",
         0, 0, 0},
        {"statuscode=9&message=x", "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        hooks_ = {};
        sessionUi_.boxes.clear();
        const ProjectRecord before = edited();
        winHttp_.script = {test::Reply(c.reply)};
        EXPECT_FALSE(getActivity());
        EXPECT_EQ(edited(), before);
        EXPECT_EQ(hooks_.deleted, c.deleted);
        EXPECT_EQ(hooks_.removed, c.removed);
        EXPECT_EQ(hooks_.systemMessages.size(), c.systemMessages);
        if (*c.text) {
            EXPECT_EQ(sessionUi_.shownBoxes(),
                      (std::vector<test::ShownMessage>{{c.text, "Error"}}));
            EXPECT_TRUE(logged("main|[GetTask]|get tasks unsuccessfully"));
        } else {
            EXPECT_TRUE(sessionUi_.shownBoxes().empty());
        }
    }
}

TEST_F(TaskRequestsTest, ApplicationExceptionIsStoredAndFails) {
    winHttp_.script = {test::Reply(std::string(kTaskReply) +
                                   "&exception_code=100078&exception_message=Daily+limit%21")};
    const ProjectRecord before = edited();
    EXPECT_FALSE(getActivity());
    EXPECT_EQ(hooks_.appExceptions,
              (std::vector<std::pair<int, std::string>>{{100078, "Daily limit!"}}));
    EXPECT_TRUE(
        logged("main|[OnGetActivity]|Exception occurred when retrieving tasks "
               "(exception_code: 100078, exception_message: Daily limit!"));
    EXPECT_EQ(edited(), before);
}

TEST_F(TaskRequestsTest, NoValidTaskFailsSilently) {
    winHttp_.script = {test::Reply(std::string(kTaskReply) + "&has_valid_task=0")};
    const ProjectRecord before = edited();
    EXPECT_FALSE(getActivity());
    EXPECT_EQ(edited(), before);
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
}

TEST_F(TaskRequestsTest, TaskListForAProjectNoLongerListedFails) {
    EXPECT_FALSE(ProjectRequestsTest::getActivity(context(), 5).ok);
    EXPECT_TRUE(winHttp_.posts.empty());
}

// Task creation.

std::string CreationBody(const std::string& auth) {
    // "Tâche" and "a;b" as UTF-8 byte lists with their zero bytes.
    return "action=createactivity&type=windows&userid=12&projectid=34&mytime=1700000000&name="
           "0x540xC30xA20x630x680x650x00&auth=" +
           auth + "&description=0x610x3B0x620x00";
}

TEST_F(TaskRequestsTest, CreationBodyCarriesByteListsSignedUpToTheName) {
    variation_ = HttpVariation::WinInet;
    winInet_.script = {test::Reply("statuscode=1&newid=8&activity=7:Seven;8:T%C3%A2che")};
    std::string newId;
    ASSERT_TRUE(createActivity("Tâche", "a;b", newId));
    const std::string auth = test::ReferenceHmacHex(
        test::kSigningKey,
        "userid=12&projectid=34&mytime=1700000000&name=0x540xC30xA20x630x680x650x00");
    EXPECT_EQ(postedBody(), CreationBody(auth));
    EXPECT_EQ(newId, "8");
    EXPECT_EQ(edited().tasks, (TaskList{{"7", "Seven", "", false}, {"8", "Tâche", "", false}}));
    EXPECT_TRUE(
        logged("debug|CreateActivity|About to creat activity (name=Tâche description=a;b)"));
    EXPECT_TRUE(logged("main|[CreateActivity]|Create tasks successfully, new task ID 8"));
    EXPECT_TRUE(
        logged("debug|CreateActivity|Received Reply "
               "statuscode=1&newid=8&activity=7:Seven;8:T%C3%A2che"));
}

TEST_F(TaskRequestsTest, CreatedTaskReplyListingTheCurrentTaskKeepsIt) {
    selectCurrent(1, 0);
    winHttp_.script = {test::Reply("statuscode=1&newid=8&activity=8:New;7:Seven")};
    std::string newId;
    ASSERT_TRUE(createActivity("New", "", newId));
    EXPECT_EQ(state_.currentTask()->id, "7");
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());

    winHttp_.script = {test::Reply("statuscode=1&newid=9&activity=5:Design")};
    ASSERT_TRUE(createActivity("New", "", newId));
    EXPECT_EQ(state_.currentTask()->id, "5");
    EXPECT_EQ(sessionUi_.shownBoxes(),
              (std::vector<test::ShownMessage>{{kReplacedWarning, "Warning"}}));
}

TEST_F(TaskRequestsTest, RefusedCreationExplainsTheReasonAndKeepsTheTasks) {
    struct Case {
        const char* reason;
        const char* explanation;
    };
    const Case cases[] = {
        {"400001", "\n\nReason: \nEmpty task name."},
        {"400005", "\n\nReason: \nOperation failed when creating task or assigning user to task."},
        {"400008", "\n\nReason: \nYou do not have permission to create task in the project."},
        {"400009", "\n\nReason: \nThe task you are trying to create already exists."},
        {"400002", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        sessionUi_.boxes.clear();
        winHttp_.script = {
            test::Reply(std::string("statuscode=0&activity=1:X&reason=") + c.reason)};
        std::string newId = "unchanged";
        EXPECT_FALSE(createActivity("X", "", newId));
        EXPECT_EQ(newId, "unchanged");
        EXPECT_EQ(edited().tasks, (TaskList{{"7", "Seven", "", false}}));
        EXPECT_EQ(sessionUi_.shownBoxes(),
                  (std::vector<test::ShownMessage>{{std::string("Cannot create task.") +
                                                        c.explanation + "\nCode: " + c.reason +
                                                        "\n\nPlease try again later.",
                                                    "Error"}}));
    }
    EXPECT_TRUE(logged("main|[CreateActivity]|create task unsuccessfully"));
}

TEST_F(TaskRequestsTest, CreationWithoutAProjectBeingEditedSendsNothing) {
    ASSERT_TRUE(state_.setProjectBeingEdited(std::nullopt));
    std::string newId;
    EXPECT_FALSE(createActivity("X", "", newId));
    EXPECT_TRUE(winHttp_.posts.empty());
}

}  // namespace
}  // namespace tx
