// The steps of the privacy and integration pages under virtual time: the page is cleared and
// disabled before the request goes out, stays so while it is out, and shows its outcome on the
// loop afterwards.

#include "engine/preference_request_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/holding_task_runner.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

using std::chrono::milliseconds;

// Records what the privacy and integration pages are told, in order, in one list.
class RecordingPages final : public FilterPageView, public IntegrationPageView {
  public:
    void clearStatus() override { events.push_back("clear"); }
    void showStatus(const std::string& text, StatusColour colour) override {
        events.push_back("status:" + text +
                         (colour == kStatusSuccessColour ? " (green)" : " (red)"));
    }
    void setControlsEnabled(bool enabled) override {
        events.push_back(enabled ? "enable" : "disable");
    }
    void refillFilterLists(const FilterTexts& filters) override {
        events.push_back("lists:" + filters.screenFilter + "|" + filters.appNameFilter);
    }
    void showIntegration(const IntegrationInformation& information) override {
        events.push_back("fields:" + information.url);
    }

    std::vector<std::string> events;
};

class PreferenceRequestStepsTest : public LoggedInSessionTest {
  protected:
    RequestTarget target() const { return {kDispatcher, true, HttpVariation::WinHttp}; }

    HoldingTaskRunner holding_;
    PreferenceRequestSteps steps_{holding_, loop_};
    RecordingPages pages_;
    std::vector<std::string> done_;
};

TEST_F(PreferenceRequestStepsTest, PageIsDisabledWhileTheRequestIsOutThenShowsItsOutcome) {
    struct Case {
        const char* name;
        const char* reply;  // none: no reply
        bool filters;       // the filter sync, else the integration fetch
        std::vector<std::string> after;
        const char* done;
    };
    const Case cases[] = {
        {"filters",
         "statuscode=1&screenfilter=bank%3Bmail&appnamefilter=app",
         true,
         {"enable", "lists:bank;mail|app", "status:Filters retrieved successfully (green)"},
         "bank;mail|app"},
        {"refused filters",
         "statuscode=0",
         true,
         {"status:Cannot retrieve the filter list. (red)", "enable"},
         "Cannot retrieve the filter list."},
        {"integration",
         "statuscode=1&url=https%3A%2F%2Fjira.example",
         false,
         {"fields:https://jira.example", "enable",
          "status:Integration information retrieved successfully (green)"},
         "https://jira.example"},
        {"refused integration",
         "statuscode=0&reason=7",
         false,
         {"status:Cannot retrieve the integration information.(Reason: 7) (red)"},
         "Cannot retrieve the integration information.(Reason: 7)"},
        {"integration without a reply",
         nullptr,
         false,
         {"status:Cannot retrieve the integration information.(HTTP Error) (red)", "enable"},
         "Cannot retrieve the integration information.(HTTP Error)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages_.events.clear();
        done_.clear();
        winHttp_.script = {c.reply ? Reply(c.reply) : NoReply()};
        if (c.filters) {
            steps_.syncFilters(
                pages_,
                [services = sessionServices(), t = target()] { return GetFilter(services, t); },
                [this](const Result<FilterTexts>& got) {
                    done_.push_back(got ? got->screenFilter + "|" + got->appNameFilter
                                        : got.message());
                });
        } else {
            steps_.fetchIntegration(
                pages_,
                [services = sessionServices(), t = target()] {
                    return GetIntegrationInfo(services, t, "jira");
                },
                [this](const Result<IntegrationInformation>& got) {
                    done_.push_back(got ? got->url : got.message());
                });
        }
        loop_.advance(milliseconds(0));
        EXPECT_EQ(pages_.events, (std::vector<std::string>{"clear", "disable"}));
        EXPECT_TRUE(winHttp_.posts.empty()) << "the request is still held";

        holding_.releaseAll();
        EXPECT_EQ(pages_.events.size(), 2u) << "the page changes only on the loop";
        loop_.advance(milliseconds(0));
        std::vector<std::string> expected{"clear", "disable"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(pages_.events, expected);
        EXPECT_EQ(done_, std::vector<std::string>{c.done});
        winHttp_.posts.clear();
    }
}

TEST_F(PreferenceRequestStepsTest, AnOutcomeThatComesBackAfterThePageClosedIsDropped) {
    winHttp_.script = {Reply("statuscode=1")};
    bool finished = false;
    {
        PreferenceRequestSteps steps(holding_, loop_);
        steps.syncFilters(
            pages_, [services = sessionServices(), t = target()] { return GetFilter(services, t); },
            [&finished](const Result<FilterTexts>&) { finished = true; });
    }
    holding_.releaseAll();
    loop_.advance(milliseconds(0));
    EXPECT_EQ(pages_.events, (std::vector<std::string>{"clear", "disable"}));
    EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace tx::test
