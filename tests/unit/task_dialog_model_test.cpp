#include "ui/model/task_dialog_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config_keys.h"
#include "foundation/logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

TaskList Tasks(const std::vector<std::string>& names) {
    TaskList tasks;
    for (size_t i = 0; i < names.size(); ++i) {
        tasks.push_back(TaskRecord{std::to_string(i + 5), names[i], "", false});
    }
    return tasks;
}

const TaskList kTasks = Tasks({"Design", "Fix login bug", "Prefix cleanup", "Tickets"});

TEST(TaskDialogModel, CaptionAndProjectLabel) {
    EXPECT_EQ(TaskDialogCaption("Tembrix Client"), " Tembrix Client - Enter Task Information");
    EXPECT_EQ(LoggingTimeToText("Web Site"), "Logging Time to - Web Site");
}

TEST(TaskDialogModel, OkReadsStartAndCancelIsOffUntilATaskIsStarted) {
    struct Case {
        bool beforeLogging;
        bool appException;
        const char* ok;
        bool cancel;
    };
    for (const Case& c : std::vector<Case>{{true, false, "Start", false},
                                           {false, true, "Start", false},
                                           {true, true, "Start", false},
                                           {false, false, "OK", true}}) {
        const TaskDialogMode mode{c.beforeLogging, c.appException};
        EXPECT_EQ(OkButtonText(mode), c.ok) << c.beforeLogging << c.appException;
        EXPECT_EQ(CancelEnabled(mode), c.cancel) << c.beforeLogging << c.appException;
    }
}

TEST(TaskDialogModel, TypingFiltersByLowerCasedContains) {
    struct Case {
        const char* typed;
        std::vector<size_t> shown;
    };
    for (const Case& c : std::vector<Case>{{"Fix", {1, 2}},
                                           {"fIX", {1, 2}},
                                           {"", {0, 1, 2, 3}},
                                           {"login", {1}},
                                           {"nothing", {}}}) {
        EXPECT_EQ(FilterTasks(kTasks, c.typed), c.shown) << c.typed;
    }
}

TEST(TaskDialogModel, ConfirmChecksTheTaskThenTheReminder) {
    const std::string invalid = "You have to select a valid task from the list. ";
    const std::string tooLong = "The reminder interval cannot exceed 60 minutes";
    struct Case {
        const char* typed;
        bool reminderOn;
        int interval;
        std::optional<size_t> task;
        std::string problem;
        int stored;
    };
    for (const Case& c : std::vector<Case>{
             {"Fix login bug", true, 15, 1, "", 15},
             {"  Fix login bug ", true, 15, 1, "", 15},
             {"Fix", true, 15, std::nullopt, invalid, 15},
             {"fix login bug", true, 15, std::nullopt, invalid, 15},
             {"Fix", true, 61, std::nullopt, invalid, 61},
             {"Design", true, 61, std::nullopt, tooLong, 61},
             {"Design", true, 60, 0, "", 60},
             {"Design", false, 61, 0, "", 30},
             {"Design", false, 60, 0, "", 60},
         }) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.interval));
        const ConfirmCheck check = CheckConfirm(kTasks, c.typed, c.reminderOn, c.interval);
        EXPECT_EQ(check.taskIndex, c.task);
        EXPECT_EQ(check.problem ? check.problem->text : "", c.problem);
        if (check.problem) {
            EXPECT_EQ(check.problem->caption, "Warning");
        }
        EXPECT_EQ(check.interval, c.stored);
    }
}

TEST(TaskDialogModel, PrivacyLabelIconAndTooltipByOverrideAndPrivacy) {
    const std::string hint = "\n (Click the link to change the privacy setting.)";
    struct Case {
        int override;
        int privacy;
        std::string tooltip;
        const char* label;
        int icon;
    };
    for (const Case& c : std::vector<Case>{
             {1, 1,
              " Privacy mode is ON.\n However the Manager has overriden your privacy control.\n "
              "Your logged time is viewable.",
              "Privacy mode is OFF", 229},
             {1, 0, " Privacy mode is OFF.\n Your logged time is viewable.", "Privacy mode is OFF",
              229},
             {0, 0, " Privacy mode is OFF.\n Your logged time is viewable.", "Privacy mode is OFF",
              229},
             {0, 1, " Privacy mode is ON. \n Your activity is private and not viewable by others",
              "Privacy mode is ON", 227}}) {
        ProjectSettings settings;
        settings.managerOverride = c.override;
        settings.privacy = c.privacy;
        const PrivacyView view = PrivacyViewOf(settings);
        EXPECT_EQ(view.tooltip, c.tooltip + hint) << c.override << c.privacy;
        EXPECT_EQ(view.label, c.label) << c.override << c.privacy;
        EXPECT_EQ(view.icon, c.icon) << c.override << c.privacy;
    }
}

TEST(TaskDialogModel, IntegrationBadgeByProjectType) {
    const auto badge = [](int bitmap, const char* service) {
        return IntegrationBadge{bitmap,
                                std::string(" This project is integrated with ") + service + ". "};
    };
    struct Case {
        const char* type;
        std::optional<IntegrationBadge> badge;
    };
    for (const Case& c : std::vector<Case>{{"basecamp", badge(180, "Basecamp")},
                                           {"assembla", badge(181, "Assembla")},
                                           {"unfuddle", badge(182, "Unfuddle")},
                                           {"harvest", badge(233, "Harvest")},
                                           {"freshbooks", badge(231, "Freshbooks")},
                                           {"huddle", badge(232, "Huddle")},
                                           {"acme", IntegrationBadge{184, ""}},
                                           {"native", std::nullopt}}) {
        EXPECT_EQ(IntegrationBadgeOf(c.type), c.badge) << c.type;
    }
}

TEST(TaskDialogModel, ReminderKeysAsTheDialogShowsThem) {
    struct Case {
        const char* config;
        ReminderSettings shown;
    };
    for (const Case& c : std::vector<Case>{
             {"", {true, true, 15}},
             {"<TaskRemind AllowChange=\"no\" On=\"no\" Interval=\"20\"/>", {false, false, 20}},
             {"<TaskRemind Interval=\"0\"/>", {true, true, 30}},
             {"<TaskRemind Interval=\"61\"/>", {true, true, 61}}}) {
        test::TempFolder folder;
        const std::string path =
            folder.write("config.xml", std::string("<CONFIG>") + c.config + "</CONFIG>");
        NullLogger log;
        ConfigStore config(log);
        config.open(path, folder / "none.xml");
        EXPECT_EQ(ReadReminderSettings(config), c.shown) << c.config;
    }
}

TEST(TaskDialogModel, TaskListFailureAndTokenQuestionNameTheProjectType) {
    const MessageBox harvest = TaskListFailureBox("harvest");
    EXPECT_EQ(harvest.text,
              "Cannot retrieve the task list from Harvest. \nThis might be due to the slowness on "
              "the third party site.\nPlease try again later.");
    EXPECT_EQ(harvest.caption, "Error");
    EXPECT_EQ(harvest.icon, BoxIcon::Warning);
    EXPECT_EQ(TaskListFailureBox("native").text,
              "Cannot retrieve the task list. This might be due to temporary issue on the "
              "server.\nPlease try again later.");

    const MessageBox question = TokenExpiredQuestion("basecamp");
    EXPECT_EQ(question.text,
              "The access token associated with your BASECAMP account has expired.\nDo you want "
              "to re-establish the access token with BASECAMP so that you can fetch the updated "
              "task list? \n\n(If you choose YES, a browser window will be opened to let you "
              "authenticate with BASECAMP. If you choose NO, you will see the previously fetched "
              "list without any update.)");
    EXPECT_EQ(question.caption, "Warning");
    EXPECT_EQ(question.buttons, BoxButtons::YesNo);
}

TEST(TaskDialogModel, AddTaskNameIsTrimmedAndAtMost128Characters) {
    struct Case {
        std::string name;
        std::string problem;
    };
    for (const Case& c : std::vector<Case>{
             {"", "Please enter task name."},
             {"   \n", "Please enter task name."},
             {std::string(128, 'a'), ""},
             {"  " + std::string(128, 'a') + "  ", ""},
             {std::string(129, 'a'), "Task name cannot be longer than 128 characters."},
             // 128 characters of two bytes each.
             {[] {
                  std::string name;
                  for (int i = 0; i < 128; ++i) {
                      name += "\xC3\xA9";
                  }
                  return name;
              }(),
              ""}}) {
        const std::optional<MessageBox> problem = AddTaskProblem(c.name);
        EXPECT_EQ(problem ? problem->text : "", c.problem) << c.name.size();
    }
}

TEST(TaskDialogModel, RecentMessagesFilterJoinLinesAndCutAtSixty) {
    const std::vector<std::string> messages = {
        "Reviewed the login page\nand fixed the layout of the header on small screens today",
        "Fixed the build", "Deploy", "fix tests"};
    struct Case {
        const char* search;
        std::vector<size_t> shown;
        std::optional<size_t> selected;
    };
    for (const Case& c : std::vector<Case>{{"", {0, 1, 2, 3}, 0},
                                           {"fix", {0, 1, 3}, 1},
                                           {"LOGIN", {0}, 0},
                                           {"zzz", {}, std::nullopt}}) {
        const RecentMessageRows rows = RecentMessageRowsFor(messages, c.search);
        EXPECT_EQ(rows.messages, c.shown) << c.search;
        EXPECT_EQ(rows.selected, c.selected) << c.search;
    }
    const RecentMessageRows all = RecentMessageRowsFor(messages, "");
    EXPECT_EQ(all.rows[0], "Reviewed the login page and fixed the layout of the header o...");
    EXPECT_EQ(all.rows[1], "Fixed the build");
}

}  // namespace
}  // namespace tx
