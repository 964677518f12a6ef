#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/project_list_request.h"
#include "tests/support/project_requests_test.h"

namespace tx {
namespace {

constexpr const char* kBodyBeforeAuth =
    "action=getproject&type=windows&userid=12&mytime=1700000000&auth=";
constexpr const char* kListReply =
    "statuscode=1&project=12:native:Web%20Site:Main[semi]site;13:harvest:Sales:&"
    "project_now_allowed=7:native:Old:&project_config=a;b&project_config_not_allowed=c";

ProjectRecord Project(std::string id, bool active, TaskList tasks = {}) {
    ProjectRecord record;
    record.id = id;
    record.active = active;
    record.tasks = std::move(tasks);
    return record;
}

class ProjectListRequestTest : public test::ProjectRequestsTest {};

TEST_F(ProjectListRequestTest, BodyIsSignedOverItsSectionFromUserId) {
    for (HttpVariation variation : {HttpVariation::WinInet, HttpVariation::WinHttp}) {
        variation_ = variation;
        transport().script.push_back(test::Reply(kListReply));
        ASSERT_TRUE(getProjects(context()).ok);
        EXPECT_EQ(postedBody(),
                  std::string(kBodyBeforeAuth) +
                      test::ReferenceHmacHex(test::kSigningKey, "userid=12&mytime=1700000000"));
        EXPECT_EQ(transport().posts.back().address, test::kDispatcher);
    }
}

TEST_F(ProjectListRequestTest, SuccessHandsOutTheParsedListAndLogsIt) {
    transport().script.push_back(test::Reply(kListReply));
    const ProjectListOutcome outcome = getProjects(context());
    ASSERT_TRUE(outcome.ok);
    const ProjectList& list = outcome.list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Web Site");
    EXPECT_EQ(list[0].description, "Main;site");
    EXPECT_EQ(list[1].type, "harvest");
    EXPECT_FALSE(list[2].active);
    const std::string shown = std::string(kBodyBeforeAuth) + "***";
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{
                  "debug|DoGetProject|About to retrieve projects",
                  "debug|DoGetProject|Prepare authentication token",
                  "debug|DoGetProject|constructed authentication token",
                  "debug|DoGetProject|Prepare to scramble data: " + shown,
                  "debug|DoGetProject|Before sending HTTP request to retrieve projects: " + shown,
                  "main|[DoGetProject]|Get projects successfully",
                  "debug|[DoGetProject]|Get projects successfully",
                  std::string("debug|[DoGetProject]|Reply => ") + kListReply,
                  "trace|[PROJECT LIST]|Project[ID=12 Name=Web Site Active=YES] => "
                  "Project[ID=13 Name=Sales Active=YES] => Project[ID=7 Name=Old Active=NO] => ",
              }));
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
}

TEST_F(ProjectListRequestTest, RefusalShowsTheCodeAndSystemMessageGoesToTheSession) {
    struct Case {
        const char* reply;
        std::vector<test::ShownMessage> shown;
        size_t systemMessages;
    };
    const Case cases[] = {
        {"statuscode=0&reason=500001",
         {{"Cannot retrieve the project list.\nCode: 500001\n\nPlease try again later.", "Error"}},
         0},
        {"no service here",
         {{"Cannot retrieve the project list.\nCode: \n\nPlease try again later.", "Error"}},
         0},
        {"statuscode=9&sysmsg=bye", {}, 1},
    };
    size_t refusalsLogged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        sessionUi_.boxes.clear();
        hooks_.systemMessages.clear();
        transport().script.push_back(test::Reply(c.reply));
        const ProjectListOutcome outcome = getProjects(context());
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.list.empty()) << "no list is handed out";
        EXPECT_EQ(sessionUi_.shownBoxes(), c.shown);
        EXPECT_EQ(hooks_.systemMessages.size(), c.systemMessages);
        EXPECT_EQ(log_.timesLogged("main|[DoGetProject]|get projects unsuccessfully"),
                  refusalsLogged + c.shown.size());
        refusalsLogged = log_.timesLogged("main|[DoGetProject]|get projects unsuccessfully");
    }
    EXPECT_EQ(hooks_.systemMessages.front(), "statuscode=9&sysmsg=bye");
}

TEST_F(ProjectListRequestTest, TransportFailureLogsPerVariationAndShowsNothing) {
    variation_ = HttpVariation::WinInet;
    winInet_.script.push_back({false, 500, 0, ""});
    EXPECT_FALSE(getProjects(context()).ok);
    EXPECT_TRUE(logged("trace|DoGetProject|After SendHttpPostUsingWinInet, status=0"));
    EXPECT_TRUE(logged(
        "main|[DoGetProject]|(WinInet) Receive **Invalid Status** (HttpStatus=500 LastError=0)"));
    EXPECT_TRUE(logged("main|[DoGetProject]|Get projects unsuccessfully"));

    variation_ = HttpVariation::WinHttp;
    EXPECT_FALSE(getProjects(context()).ok);
    EXPECT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_TRUE(logged("debug|DoGetProject|Request to get projects failed"));
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
}

TEST_F(ProjectListRequestTest, LoginTimeRefreshReplacesTheListOnlyWhenFetched) {
    state_.replaceList({Project("12", true, {{"5", "A", "", false}})});
    EXPECT_FALSE(refreshBeforeLogging(context()).ok);
    EXPECT_EQ(state_.projects().size(), 1u);

    transport().script.push_back(test::Reply(kListReply));
    EXPECT_TRUE(refreshBeforeLogging(context()).ok);
    const ProjectList list = state_.projects();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].tasks.empty());
}

class InSessionRefreshTest : public test::ProjectRequestsTest {
  protected:
    void SetUp() override {
        ProjectRequestsTest::SetUp();
        ProjectRecord current = Project("13", true, {{"5", "A", "", false}, {"6", "B", "", false}});
        current.settings.blur = true;
        state_.replaceList({Project("12", true), current});
        ASSERT_TRUE(state_.setProjectBeingEdited(1));
        ASSERT_TRUE(state_.confirmTask(1, ""));
    }
};

TEST_F(InSessionRefreshTest, KeptProjectGivesZeroAndCarriesItsTasksOver) {
    transport().script.push_back(test::Reply(kListReply));
    const InSessionRefreshOutcome refreshed = refreshDuringLoggingTime(context());
    ASSERT_TRUE(refreshed.ok);
    EXPECT_EQ(refreshed.code, 0);
    EXPECT_EQ(state_.currentProjectIndex(), 1u);
    EXPECT_TRUE(state_.currentProject()->settings.blur);
    EXPECT_EQ(state_.currentTask()->id, "6");
    EXPECT_EQ(state_.projectBeingEdited()->id, "13");
    const std::vector<std::string> lines = log_.lines();
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "debug|[DoGetProjectDuringLoggingTime]|The current selected project "
                        "still exists in the list",
                        "debug|[DoGetProjectDuringLoggingTime]|The current selected activity "
                        "still exists in the project",
                        "debug|[DoGetProjectDuringLoggingTime]|UPDATED PROJECT LIST",
                        "trace|[PROJECT LIST]|Project[ID=12 Name=Web Site Active=YES] => "
                        "Project[ID=13 Name=Sales Active=YES] => "
                        "Project[ID=7 Name=Old Active=NO] => ",
                    }));
}

TEST_F(InSessionRefreshTest, GoneOrInactiveProjectGives100061AndClearsIt) {
    for (const char* reply :
         {"statuscode=1&project=12:native:A:",
          "statuscode=1&project=12:native:A:&project_now_allowed=13:native:B:"}) {
        SCOPED_TRACE(reply);
        SetUp();
        transport().script.push_back(test::Reply(reply));
        const InSessionRefreshOutcome refreshed = refreshDuringLoggingTime(context());
        ASSERT_TRUE(refreshed.ok);
        EXPECT_EQ(refreshed.code, 100061);
        EXPECT_FALSE(state_.currentProject());
        EXPECT_FALSE(state_.currentTask());
        EXPECT_TRUE(
            logged("debug|[DoGetProjectDuringLoggingTime]|The current selected project "
                   "does not exist in the list anymore"));
    }
}

TEST_F(InSessionRefreshTest, FailedFetchKeepsTheListAndTheSelection) {
    transport().script.push_back(test::Reply("statuscode=2&reason=1"));
    EXPECT_FALSE(refreshDuringLoggingTime(context()).ok);
    EXPECT_EQ(state_.projects().size(), 2u);
    EXPECT_EQ(state_.currentTask()->id, "6");
}

}  // namespace
}  // namespace tx
