#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/preference_page_view.h"
#include "protocol/filter_request.h"
#include "protocol/integration_request.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

// Records what a preference page is told, in order.
template <class View>
class RecordingPage : public View {
  public:
    void clearStatus() override { events.push_back("clear"); }
    void showStatus(const std::string& text, StatusColour colour) override {
        events.push_back("status:" + text);
        lastColour = colour;
    }
    void setControlsEnabled(bool enabled) override {
        events.push_back(enabled ? "enable" : "disable");
    }

    std::vector<std::string> events;
    StatusColour lastColour;
};

class RecordingIntegrationPage final : public RecordingPage<IntegrationPageView> {
  public:
    void showIntegration(const IntegrationInformation& information) override {
        events.push_back("fields");
        shown = information;
    }
    IntegrationInformation shown;
};

class RecordingFilterPage final : public RecordingPage<FilterPageView> {
  public:
    void refillFilterLists(const FilterTexts& filters) override {
        events.push_back("lists");
        shown = filters;
    }
    FilterTexts shown;
};

constexpr const char* kIntegrationHttpError =
    "status:Cannot retrieve the integration information.(HTTP Error)";

class IntegrationTest : public LoggedInSessionTest {
  protected:
    Result<IntegrationInformation> get(HttpVariation variation) {
        return fetchIntegration({kDispatcher, true, variation}, "jira", page_);
    }
    RecordingIntegrationPage page_;
};

TEST_F(IntegrationTest, SignsOverUserTimeAndIntegrationAndFillsDecodedFields) {
    winInet_.script = {
        Reply("statuscode=1&url=https%3A%2F%2Fjira.example&username=Zo%C3%AB+K"
              "&password=p%26ss&token=t0k3n")};
    const Result<IntegrationInformation> got = get(HttpVariation::WinInet);
    ASSERT_TRUE(got.isOk()) << got.message();
    ASSERT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(winInet_.posts[0].body,
              "action=getintegration&userid=12&mytime=1700000000&integration_type=jira&auth=" +
                  Auth("userid=12&mytime=1700000000&integration_type=jira"));
    EXPECT_EQ(page_.shown.url, "https://jira.example");
    EXPECT_EQ(page_.shown.userName, "Zoë K");
    EXPECT_EQ(page_.shown.password, "p&ss");
    EXPECT_EQ(page_.shown.token, "t0k3n");
    EXPECT_EQ(page_.events,
              (std::vector<std::string>{"clear", "disable", "fields", "enable",
                                        "status:Integration information retrieved successfully"}));
    EXPECT_EQ(page_.lastColour, kStatusSuccessColour);
    EXPECT_TRUE(log_.contains("main|[GetIngrationInfo]|Get integration information successfully"));
    EXPECT_TRUE(log_.contains("trace|GetIngrationInfo|After SendHttpPostUsingWinInet, status=1"));
    expectNotLogged("t0k3n");
    expectNotLogged("p%26ss");
}

TEST_F(IntegrationTest, TransportFailureShowsTheHttpErrorInRedAndEnablesTheControls) {
    struct Case {
        HttpVariation variation;
        const char* line;
    };
    const Case cases[] = {
        {HttpVariation::WinInet, "main|[GetIngrationInfo]|Get Integration Info unsuccessfully"},
        {HttpVariation::WinHttp,
         "main|[GetIngrationInfo]|Get integration information unsuccessfully"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        page_.events.clear();
        EXPECT_FALSE(get(c.variation).isOk());
        EXPECT_TRUE(log_.contains(c.line));
        EXPECT_EQ(page_.events,
                  (std::vector<std::string>{"clear", "disable", kIntegrationHttpError, "enable"}));
        EXPECT_EQ(page_.lastColour, kStatusFailureColour);
    }
    EXPECT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_EQ(winInet_.posts.size(), 1u);
}

TEST_F(IntegrationTest, RefusalShowsTheReasonWhenThereIsOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"statuscode=0&reason=400002",
         "status:Cannot retrieve the integration information.(Reason: 400002)"},
        {"statuscode=0", "status:Cannot retrieve the integration information."},
    };
    for (const auto& [reply, status] : cases) {
        page_.events.clear();
        winHttp_.script = {Reply(reply)};
        EXPECT_FALSE(get(HttpVariation::WinHttp).isOk());
        EXPECT_EQ(page_.events, (std::vector<std::string>{"clear", "disable", status}));
        EXPECT_EQ(page_.lastColour, kStatusFailureColour);
    }
}

class FilterTest : public LoggedInSessionTest {
  protected:
    Result<FilterTexts> get(HttpVariation variation) {
        return syncFilters({kDispatcher, true, variation}, page_);
    }
    RecordingFilterPage page_;
};

TEST_F(FilterTest, SignsOverUserAndTimeAndRefillsTheListsWithDecodedFilters) {
    winHttp_.script = {Reply("statuscode=1&screenfilter=bank%3Bmail&appnamefilter=my+app")};
    const Result<FilterTexts> got = get(HttpVariation::WinHttp);
    ASSERT_TRUE(got.isOk()) << got.message();
    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_EQ(winHttp_.posts[0].body,
              "action=getfilter&type=windows&userid=12&mytime=1700000000&auth=" +
                  Auth("userid=12&mytime=1700000000"));
    EXPECT_EQ(got->screenFilter, "bank;mail");
    EXPECT_EQ(got->appNameFilter, "my app");
    EXPECT_EQ(page_.shown.screenFilter, "bank;mail");
    EXPECT_EQ(page_.events, (std::vector<std::string>{"clear", "disable", "enable", "lists",
                                                      "status:Filters retrieved successfully"}));
    EXPECT_EQ(page_.lastColour, kStatusSuccessColour);
    EXPECT_TRUE(log_.contains("main|[GetFilter]|Get filters successfully"));
}

TEST_F(FilterTest, AMissingScreenFilterGivesAnEmptyText) {
    winInet_.script = {Reply("statuscode=1&appnamefilter=x")};
    const Result<FilterTexts> got = get(HttpVariation::WinInet);
    ASSERT_TRUE(got.isOk());
    EXPECT_EQ(got->screenFilter, "");
    EXPECT_EQ(got->appNameFilter, "x");
}

TEST_F(FilterTest, FailuresShowTheFailureTextInRedAndLeaveTheListsAlone) {
    struct Case {
        HttpVariation variation;
        HttpResult answer;
        bool logged;
    };
    const Case cases[] = {
        {HttpVariation::WinInet, NoReply(500, 0), true},
        {HttpVariation::WinHttp, NoReply(0, 12029), true},
        {HttpVariation::WinHttp, Reply("statuscode=4&screenfilter=x"), false},
    };
    for (const Case& c : cases) {
        page_.events.clear();
        (c.variation == HttpVariation::WinInet ? winInet_ : winHttp_).script = {c.answer};
        const size_t linesBefore = log_.lines().size();
        EXPECT_FALSE(get(c.variation).isOk());
        EXPECT_EQ(page_.events,
                  (std::vector<std::string>{"clear", "disable",
                                            "status:Cannot retrieve the filter list.", "enable"}));
        EXPECT_EQ(page_.lastColour, kStatusFailureColour);
        const std::vector<std::string> lines = log_.lines();
        const bool logged = lines.size() > linesBefore &&
                            lines.back() == "main|[GetFilter]|Get filters unsuccessfully";
        EXPECT_EQ(logged, c.logged);
    }
    EXPECT_TRUE(log_.contains(
        "main|[GetFilter]|(WinInet) Receive **Invalid Status** (HttpStatus=500 LastError=0)"));
}

}  // namespace
}  // namespace tx::test
