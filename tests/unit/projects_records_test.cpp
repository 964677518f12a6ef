#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/project_list.h"
#include "protocol/project_options.h"
#include "protocol/task_list.h"
#include "tests/support/recording_logger.h"

namespace tx {
namespace {

class ProjectRecordsTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
    }
    std::unique_ptr<TextCodec> codec_;
};

struct ExpectedProject {
    std::string id;
    std::string type;
    std::string name;
    std::string description;
    bool active;
};

TEST_F(ProjectRecordsTest, ProjectListItemsAreSplitDecodedAndUnescaped) {
    struct Case {
        const char* project;
        const char* notAllowed;
        std::vector<ExpectedProject> expected;
    };
    const Case cases[] = {
        {"12:native:Web%20Site:Main[semi]site",
         "",
         {{"12", "native", "Web Site", "Main;site", true}}},
        {"", "7:harvest:Old:", {{"7", "harvest", "Old", "", false}}},
        // Every piece before a ";" is a record, even an empty one.
        {"1:native:A:;", "", {{"1", "native", "A", "", true}, {"", "", "", "", true}}},
        // The description keeps its own colons; escapes decode to UTF-8.
        {"3:basecamp:Caf%C3%A9+Bar:a:b[colon]c",
         "",
         {{"3", "basecamp", "Café Bar", "a:b:c", true}}},
        {"4:native:x[semi]y[colon]z:", "", {{"4", "native", "x;y:z", "", true}}},
        // Fewer parts leave the rest empty; unknown types are kept.
        {"9", "8:wrike", {{"9", "", "", "", true}, {"8", "wrike", "", "", false}}},
        {"1:native:A:d;2:native:B:e",
         "3:native:C:f",
         {{"1", "native", "A", "d", true},
          {"2", "native", "B", "e", true},
          {"3", "native", "C", "f", false}}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " | " + c.notAllowed);
        const ProjectList list = ParseProjectList(c.project, c.notAllowed, *codec_);
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].id, c.expected[i].id);
            EXPECT_EQ(list[i].type, c.expected[i].type);
            EXPECT_EQ(list[i].name, c.expected[i].name);
            EXPECT_EQ(list[i].description, c.expected[i].description);
            EXPECT_EQ(list[i].active, c.expected[i].active);
            EXPECT_TRUE(list[i].tasks.empty());
            EXPECT_EQ(list[i].settings, ProjectSettings{});
            EXPECT_EQ(list[i].settings.screenshotsPerSlot, 0);
        }
    }
}

TEST_F(ProjectRecordsTest, HasActiveProjectNeedsAnItemOfTheActiveList) {
    EXPECT_FALSE(HasActiveProject(ParseProjectList("", "7:harvest:Old:", *codec_)));
    EXPECT_FALSE(HasActiveProject({}));
    EXPECT_TRUE(HasActiveProject(ParseProjectList("1:native:A:", "7:harvest:Old:", *codec_)));
}

TEST_F(ProjectRecordsTest, ProjectListIsTracedAsOneLine) {
    test::RecordingLogger log;
    LogProjectList(ParseProjectList("1:native:A%20b:", "2:native:C:", *codec_), log);
    LogProjectList({}, log);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"trace|[PROJECT LIST]|Project[ID=1 Name=A b Active=YES] => "
                                        "Project[ID=2 Name=C Active=NO] => ",
                                        "trace|[PROJECT LIST]|[EMPTY PROJECT LIST]"}));
}

struct ExpectedTask {
    std::string id;
    std::string name;
    bool alwaysActive;
};

TEST_F(ProjectRecordsTest, TaskListItemsEndAtTheFirstEmptyItem) {
    struct Case {
        const char* activity;
        const char* alwaysActive;
        std::vector<ExpectedTask> expected;
    };
    const Case cases[] = {
        {"5:Design;6:Review", "6", {{"5", "Design", false}, {"6", "Review", true}}},
        {";5:Design", "", {}},
        {"", "", {}},
        {"Meeting", "", {{"", "Meeting", false}}},
        {"5:A;;6:B", "5;6", {{"5", "A", true}}},
        {"5:A;6:B;", "", {{"5", "A", false}, {"6", "B", false}}},
        {"7:Fix+bug[colon]%E2%82%AC[semi]x", "", {{"7", "Fix bug:€;x", false}}},
        {"8:a:b", "", {{"8", "a:b", false}}},
        // An empty always-active id matches a task without an id.
        {"Meeting;9:X", "9;", {{"", "Meeting", true}, {"9", "X", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.activity) + " | " + c.alwaysActive);
        const TaskList tasks = ParseTaskList(c.activity, ParseTaskIds(c.alwaysActive), *codec_);
        ASSERT_EQ(tasks.size(), c.expected.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(tasks[i].id, c.expected[i].id);
            EXPECT_EQ(tasks[i].name, c.expected[i].name);
            EXPECT_EQ(tasks[i].alwaysActive, c.expected[i].alwaysActive);
            EXPECT_TRUE(tasks[i].details.empty());
        }
    }
}

TEST_F(ProjectRecordsTest, EmptyTaskListGetsTheDefaultTask) {
    const TaskList tasks = WithDefaultTask({});
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0], (TaskRecord{"0", "(Default Activity)", "", false}));
    EXPECT_EQ(WithDefaultTask({{"5", "A", "", false}}).front().id, "5");
}

TEST(ProjectOptionsTest, PrivacyOptionsSetTheProjectAndTheProcessWideOption) {
    struct Case {
        const char* reply;
        int managerOverride;
        int privacy;
        bool privacyMode;
        bool discardTime;
        bool offlineTime;
        int screenshotsPerSlot;
        bool multiple;
    };
    const Case cases[] = {
        {"statuscode=1&privacy_options=01", 0, 1, true, true, false, 0, false},
        {"statuscode=1&privacy_options=11", 1, 1, false, true, false, 0, false},
        {"privacy_options=10&allow_discard_time=0&allow_add_offline=1", 1, 0, false, false, true, 0,
         false},
        {"allow_discard_time=yes&allow_add_offline=yes", 0, 0, false, false, false, 0, false},
        {"num_screenshots=3&multiple_screenshots=1", 0, 0, false, true, false, 3, true},
        {"multiple_screenshots=yes&num_screenshots=", 0, 0, false, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ProjectSettings settings;
        bool multiple = !c.multiple;
        test::RecordingLogger log;
        ProcessPrivacyOptions(c.reply, settings, multiple, log);
        EXPECT_EQ(settings.managerOverride, c.managerOverride);
        EXPECT_EQ(settings.privacy, c.privacy);
        EXPECT_EQ(PrivacyModeOn(settings), c.privacyMode);
        EXPECT_EQ(settings.discardTime, c.discardTime);
        EXPECT_EQ(settings.offlineTime, c.offlineTime);
        EXPECT_EQ(settings.screenshotsPerSlot, c.screenshotsPerSlot);
        EXPECT_EQ(multiple, c.multiple);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "trace|ProcessPrivacyOptions|MultipleScreenShots=" +
                                   std::to_string(c.multiple ? 1 : 0) +
                                   ", NumberScreenShots=" + std::to_string(c.screenshotsPerSlot)}));
    }
}

TEST(ProjectOptionsTest, AbsentPrivacyFieldsKeepDigitsAndCountButResetTheFlags) {
    ProjectSettings settings;
    settings.managerOverride = 1;
    settings.privacy = 1;
    settings.screenshotsPerSlot = 2;
    settings.discardTime = false;
    settings.offlineTime = true;
    bool multiple = true;
    NullLogger log;
    ProcessPrivacyOptions("statuscode=1", settings, multiple, log);
    EXPECT_EQ(settings.managerOverride, 1);
    EXPECT_EQ(settings.privacy, 1);
    EXPECT_EQ(settings.screenshotsPerSlot, 2);
    EXPECT_TRUE(settings.discardTime);
    EXPECT_FALSE(settings.offlineTime);
    EXPECT_FALSE(multiple);
}

TEST(ProjectOptionsTest, CaptureOptionsHaveTheirDefaults) {
    ProjectSettings settings;
    settings.screenshotCapture = false;
    settings.blur = true;
    settings.blurIndex = 9;
    ApplyCaptureOptions("statuscode=1", settings);
    EXPECT_TRUE(settings.screenshotCapture);
    EXPECT_FALSE(settings.blur);
    EXPECT_EQ(settings.blurIndex, 5);
    ApplyCaptureOptions("enable_screenshot_capture=0&need_blur_image=1&blur_index=12", settings);
    EXPECT_FALSE(settings.screenshotCapture);
    EXPECT_TRUE(settings.blur);
    EXPECT_EQ(settings.blurIndex, 12);
}

}  // namespace
}  // namespace tx
