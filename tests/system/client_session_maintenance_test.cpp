// The client's session maintenance requests against the development service over loopback, for
// each scheme and transport: statistics, filters, integration information, storage credentials,
// put addresses, the network speed report and the web pages opened with the page token. The
// service checks every `auth` value and page token with its own digest code and keeps each
// request with its reply, so an accepted request shows up there with status 1.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "devservice/service_database.h"
#include "engine/preference_page_view.h"
#include "foundation/ascii_text.h"
#include "foundation/url_encode.h"
#include "protocol/deployment_settings.h"
#include "protocol/filter_request.h"
#include "protocol/integration_request.h"
#include "protocol/logout_request.h"
#include "protocol/network_detection_thread.h"
#include "protocol/put_addresses_request.h"
#include "protocol/reply_fields.h"
#include "protocol/session_statistics_request.h"
#include "protocol/storage_credentials_request.h"
#include "protocol/url_opener.h"
#include "protocol/web_page_links.h"
#include "protocol/web_page_opener.h"
#include "protocol/web_page_token.h"
#include "tests/system/support/client_devservice_fixture.h"

namespace tx {
namespace {

using test::ClientDevServiceFixture;
using test::kPassword;
using test::kUserName;
using test::RecordedPost;
using test::Scheme;
using test::SchemeName;

// Alice has every value these requests hand out; the others each get their storage key in
// another style.
constexpr const char* kMaintenanceSeed = R"([user]
id = 12
name = alice@example.com
password = Pa55 w0rd!x
projects = 34
integration = jira
integration_url = https%3A%2F%2Fjira.example%2Fbrowse
integration_username = Zo%C3%AB+K
integration_password = p%26ss-9f3e2a71
integration_token = itok-5b7c1d9e44
screenfilter = Bank%3BMail+client
appnamefilter = keepass.exe%3Bsignal
stats_timezone_offset = -300
stats_total_active_minutes = 1234
stats_total_inactive_minutes = 56
stats_session_active_minutes = 78
stats_session_inactive_minutes = 9
stats_num_sessions = 41
sssc_style = 1
sssc_key = AKIA-alice/odd+key1
bucketName0 = alice-shots-0
bucketName1 = alice-shots-1
bucketName2 = alice-shots-2

[user]
id = 13
name = bob@example.com
password = Pa55 w0rd!x
projects = 34
sssc_style = 2
sssc_key = bob-key/with+signs=

[user]
id = 14
name = carol@example.com
password = Pa55 w0rd!x
projects = 34
sssc_style = 3
sssc_key = carol-storage-key-3

[user]
id = 15
name = dan@example.com
password = Pa55 w0rd!x
projects = 34
sssc_style = 9
sssc_key = dan-plain-key

[user]
id = 16
name = erin@example.com
password = Pa55 w0rd!x
projects = 34
sssc_style = 1
sssc_key =

[user]
id = 17
name = frank@example.com
password = Pa55 w0rd!x
projects = 34
sssc_style = 0
sssc_key =

[project]
id = 34
name = Web Site

[task]
id = 5
project = 34
name = Design
)";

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

class RecordingFilterPage final : public RecordingPage<FilterPageView> {
  public:
    void refillFilterLists(const FilterTexts& filters) override {
        events.push_back("lists:" + filters.screenFilter + "|" + filters.appNameFilter);
    }
};

class RecordingIntegrationPage final : public RecordingPage<IntegrationPageView> {
  public:
    void showIntegration(const IntegrationInformation& information) override {
        events.push_back("fields:" + information.url + "|" + information.userName);
    }
};

struct FetchedPage {
    std::string address;
    int status = 0;
    std::string html;
};

// Stands in for the user's browser: fetches each address it is asked to open.
class PageFetcher final : public UrlOpener {
  public:
    bool openUrl(const std::string& address) override {
        pages.push_back(fetch(address));
        return pages.back().status != 0;
    }

    static FetchedPage fetch(const std::string& address) {
        const size_t path = address.find("/app/");
        httplib::Client client(address.substr(0, path));
        client.enable_server_certificate_verification(false);
        const auto reply = client.Get(address.substr(path).c_str());
        return reply ? FetchedPage{address, reply->status, reply->body}
                     : FetchedPage{address, 0, ""};
    }

    std::vector<FetchedPage> pages;
};

// Lets the first pause pass at once and ends the thread at the second, telling the test.
class OneRoundSleep final : public StoppableSleep {
  public:
    bool sleepFor(std::chrono::milliseconds /*duration*/) override {
        std::lock_guard lock(mutex_);
        if (++pauses_ == 1 && !stopped_) {
            return true;
        }
        if (!finished_) {
            finished_ = true;
            done_.set_value();
        }
        return false;
    }
    void stop() override {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    std::future<void> done() { return done_.get_future(); }

  private:
    std::mutex mutex_;
    int pauses_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    std::promise<void> done_;
};

const StorageCredentials kEarlierCredentials{"earlier-key", {"e0", "e1", "e2"}};
const PutAddresses kEarlierAddresses{"earlier-1", "earlier-2", "earlier-3"};

class SessionMaintenanceTest : public ClientDevServiceFixture,
                               public testing::WithParamInterface<Scheme> {
  protected:
    void SetUp() override {
        seed_ = kMaintenanceSeed;
        std::string output;
        ASSERT_TRUE(startService({}, output)) << output;
    }

    bool https() const { return std::get<0>(GetParam()); }
    HttpVariation variation() const { return std::get<1>(GetParam()); }

    int logInAs(const std::string& userName) {
        login().setCredentials(userName, kPassword);
        return login().LogIn(dispatcher(https()), variation()).result;
    }

    const RequestTarget& target() { return login().target(); }

    // The scheme, host and port of the dispatcher address.
    std::string serviceBase() const {
        return std::string(https() ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(https() ? httpsPort_ : httpPort_);
    }

    bool logOut() { return gDoLogout(sessionServices(), target(), {"<activityhistory/>", ""}); }

    // The replies the service gave to `action` requests of `userId`, oldest first.
    std::vector<std::string> serviceReplies(const std::string& action,
                                            const std::string& userId = "12") {
        std::vector<std::string> replies;
        auto db = dev::ServiceDatabase::Open(folder_ / "service.db");
        EXPECT_TRUE(db) << db.message();
        if (db) {
            for (const dev::RequestLogEntry& entry : db.value()->requestsOf(userId)) {
                if (entry.action == action) {
                    replies.push_back(entry.reply);
                }
            }
        }
        return replies;
    }

    // The `statuscode` and `reason` of the service's last reply to `action`.
    std::string lastServiceStatus(const std::string& action, const std::string& userId = "12") {
        const std::vector<std::string> replies = serviceReplies(action, userId);
        if (replies.empty()) {
            return "no request";
        }
        const std::string reason = FindField(replies.back(), "reason");
        return FindField(replies.back(), "statuscode") + (reason.empty() ? "" : "/" + reason);
    }

    std::vector<dev::NetworkReport> networkReports() {
        auto db = dev::ServiceDatabase::Open(folder_ / "service.db");
        EXPECT_TRUE(db) << db.message();
        return db ? db.value()->networkReports("12") : std::vector<dev::NetworkReport>{};
    }

    // One round of the network detection thread with a fixed measurement.
    void reportNetworkSpeed(int64_t bitsPerSecond) {
        auto sleep = std::make_unique<OneRoundSleep>();
        std::future<void> done = sleep->done();
        NetworkDetectionThread thread(
            sender_, session_, serverClock_, [bitsPerSecond] { return bitsPerSecond; },
            [this] { return target(); }, log_, std::move(sleep));
        ASSERT_TRUE(thread.start(30));
        // Only a guard against a thread that never reports: nothing here depends on time.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        thread.stop();
    }

    WebPageOpener pageOpener() {
        return WebPageOpener(MakeWebPageAddresses(dispatcher(https())), session_, localClock_,
                             *codec_, login().deployment().loginMarker, browser_, log_);
    }

    // The posts of `action` that either transport made.
    std::vector<RecordedPost> postsOf(const std::string& action) const {
        std::vector<RecordedPost> posts;
        for (const RecordedPost& post : allPosts()) {
            if (StartsWith(post.body, "action=" + action + "&")) {
                posts.push_back(post);
            }
        }
        return posts;
    }

    PageFetcher browser_;
};

TEST_P(SessionMaintenanceTest, StatisticsReachTheTimeWidgetOverWinHttp) {
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);
    const Result<SessionStatistics> stats = GetStats(sessionServices(), target());
    ASSERT_TRUE(stats.isOk()) << stats.message();
    EXPECT_EQ(stats->timezoneOffset, "-300");
    EXPECT_EQ(stats->totalActiveMinutes, "1234");
    EXPECT_EQ(stats->totalInactiveMinutes, "56");
    EXPECT_EQ(stats->sessionActiveMinutes, "78");
    EXPECT_EQ(stats->sessionInactiveMinutes, "9");
    EXPECT_EQ(stats->numProjects, "1") << "the user's projects at the service";
    EXPECT_EQ(stats->numSessions, "41");
    EXPECT_EQ(lastServiceStatus("getstats"), "1");
    ASSERT_EQ(postsOf("getstats").size(), 1u);
    ASSERT_EQ(winHttp_.posts.size(), variation() == HttpVariation::WinHttp ? 2u : 1u)
        << "the statistics always go with WinHTTP";
    EXPECT_TRUE(StartsWith(winHttp_.posts.back().body, "action=getstats&"));

    struct Case {
        const char* fault;
        const char* logged;
    };
    const Case cases[] = {
        {"action=getstats&statuscode=0&reason=400101&next=1",
         "Get stats unsuccessfully (status=0)"},
        {"action=getstats&drop=1&next=1", "Get stats unsuccessfully (http_status=0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(injectFault(c.fault));
        const Result<SessionStatistics> refused = GetStats(sessionServices(), target());
        EXPECT_FALSE(refused.isOk());
        EXPECT_EQ(refused.message(), c.logged);
        EXPECT_TRUE(log_.contains(std::string("main|[GetStats]|") + c.logged));
    }
}

TEST_P(SessionMaintenanceTest, FiltersReplaceTheFilterTextsAndRefillThePage) {
    struct Case {
        const char* userName;
        const char* screenFilter;
        const char* appNameFilter;
    };
    const Case cases[] = {
        {kUserName, "Bank;Mail client", "keepass.exe;signal"},
        {"bob@example.com", "", ""},  // a reply without filters empties both texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName);
        ASSERT_EQ(logInAs(c.userName), LoginRequest::kLoggedIn);
        RecordingFilterPage page;
        const Result<FilterTexts> filters = syncFilters(target(), page);
        ASSERT_TRUE(filters.isOk()) << filters.message();
        EXPECT_EQ(filters->screenFilter, c.screenFilter);
        EXPECT_EQ(filters->appNameFilter, c.appNameFilter);
        EXPECT_EQ(page.events, (std::vector<std::string>{
                                   "clear", "disable", "enable",
                                   std::string("lists:") + c.screenFilter + "|" + c.appNameFilter,
                                   "status:Filters retrieved successfully"}));
        EXPECT_EQ(page.lastColour, kStatusSuccessColour);
        EXPECT_EQ(lastServiceStatus("getfilter", session_.userId()), "1");
    }

    ASSERT_TRUE(injectFault("action=getfilter&statuscode=0&reason=400101&next=1"));
    RecordingFilterPage page;
    EXPECT_FALSE(syncFilters(target(), page).isOk());
    EXPECT_EQ(page.events,
              (std::vector<std::string>{"clear", "disable",
                                        "status:Cannot retrieve the filter list.", "enable"}));
    EXPECT_EQ(page.lastColour, kStatusFailureColour);
}

TEST_P(SessionMaintenanceTest, IntegrationInformationFillsThePage) {
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);
    ASSERT_EQ(login().options().integration, "jira");
    RecordingIntegrationPage page;
    const Result<IntegrationInformation> information =
        fetchIntegration(target(), login().options().integration, page);
    ASSERT_TRUE(information.isOk()) << information.message();
    EXPECT_EQ(information->url, "https://jira.example/browse");
    EXPECT_EQ(information->userName, "Zoë K");
    EXPECT_EQ(information->password, "p&ss-9f3e2a71");
    EXPECT_EQ(information->token, "itok-5b7c1d9e44");
    EXPECT_EQ(page.events, (std::vector<std::string>{
                               "clear", "disable", "fields:https://jira.example/browse|Zoë K",
                               "enable", "status:Integration information retrieved successfully"}));
    EXPECT_EQ(page.lastColour, kStatusSuccessColour);
    EXPECT_EQ(lastServiceStatus("getintegration"), "1") << "signed over the integration type";
    ASSERT_EQ(postsOf("getintegration").size(), 1u);
    EXPECT_NE(postsOf("getintegration")[0].body.find("&integration_type=jira&auth="),
              std::string::npos);

    // A refusal leaves the controls disabled; a request without a reply enables them again.
    struct Case {
        const char* fault;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"action=getintegration&statuscode=0&reason=400101&next=1",
         {"clear", "disable",
          "status:Cannot retrieve the integration information.(Reason: 400101)"}},
        {"action=getintegration&drop=1&next=1",
         {"clear", "disable", "status:Cannot retrieve the integration information.(HTTP Error)",
          "enable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(injectFault(c.fault));
        RecordingIntegrationPage refused;
        EXPECT_FALSE(fetchIntegration(target(), login().options().integration, refused).isOk());
        EXPECT_EQ(refused.events, c.events);
        EXPECT_EQ(refused.lastColour, kStatusFailureColour);
    }
}

// Each `style` of the storage key decodes, with the client's own decoding and the request's
// `mytime`, to the key the seed holds.
TEST_P(SessionMaintenanceTest, StorageCredentialsDecodeEachStyleToTheSeededKey) {
    const std::array<std::string, 3> defaultBuckets{"tx-shots-0", "tx-shots-1", "tx-shots-2"};
    struct Case {
        const char* userName;
        const char* userId;
        const char* key;  // none: the reply's key is empty and nothing changes
        std::array<std::string, 3> buckets;
    };
    const Case cases[] = {
        {kUserName,
         "12",
         "AKIA-alice/odd+key1",
         {"alice-shots-0", "alice-shots-1", "alice-shots-2"}},
        {"bob@example.com", "13", "bob-key/with+signs=", defaultBuckets},
        {"carol@example.com", "14", "carol-storage-key-3", defaultBuckets},
        {"dan@example.com", "15", "dan-plain-key", defaultBuckets},
        // Style 1 of an empty key is the three filler characters alone: an empty key is stored.
        {"erin@example.com", "16", "", defaultBuckets},
        {"frank@example.com", "17", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName);
        ASSERT_EQ(logInAs(c.userName), LoginRequest::kLoggedIn);
        StorageCredentials credentials = kEarlierCredentials;
        const bool updated = doRefreshSSSC(sessionServices(), target(), credentials);
        EXPECT_EQ(lastServiceStatus("getsssc", c.userId), "1");
        if (c.key == nullptr) {
            EXPECT_FALSE(updated);
            EXPECT_EQ(credentials.key, kEarlierCredentials.key);
            EXPECT_EQ(credentials.bucketNames, kEarlierCredentials.bucketNames);
            EXPECT_TRUE(log_.contains("trace|doRefreshSSSC|Received empty data"));
            continue;
        }
        EXPECT_TRUE(updated);
        EXPECT_EQ(credentials.key, c.key);
        EXPECT_EQ(credentials.bucketNames, c.buckets);
    }
}

// The addresses are kept as the reply carries them; the upload decodes them before use. Only
// their shape is checked here.
TEST_P(SessionMaintenanceTest, PutAddressesComeBackForTheScreenRecord) {
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);
    PutAddresses addresses = kEarlierAddresses;
    ASSERT_TRUE(GetPutUrls(sessionServices(), target(), "4711", addresses));
    for (const std::string& kept : addresses) {
        const std::string address = CURLEncode::UrlDecode(kept);
        EXPECT_TRUE(StartsWith(address, "http://") || StartsWith(address, "https://")) << address;
        EXPECT_NE(address.find("Expires="), std::string::npos) << address;
    }
    EXPECT_EQ(lastServiceStatus("getputurls"), "1");

    // Without a screen record id the service refuses, and the addresses stay as they were.
    PutAddresses kept = kEarlierAddresses;
    EXPECT_FALSE(GetPutUrls(sessionServices(), target(), "", kept));
    EXPECT_EQ(kept, kEarlierAddresses);
    EXPECT_EQ(lastServiceStatus("getputurls"), "0/400105");
}

TEST_P(SessionMaintenanceTest, NetworkSpeedReportIsStoredByTheService) {
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);
    const int64_t before = serverClock_.serverNow();
    reportNetworkSpeed(2800000);
    const int64_t after = serverClock_.serverNow();
    const std::vector<dev::NetworkReport> reports = networkReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bitsPerSecond, 2800000);
    EXPECT_GE(reports[0].logTime, before);
    EXPECT_LE(reports[0].logTime, after);
    EXPECT_TRUE(log_.contains(
        "trace|DetectNetworkSpeedThread|After sending network speed to server, status=1"));

    ASSERT_TRUE(injectFault("action=report_network&statuscode=0&reason=400105&next=1"));
    reportNetworkSpeed(12);
    EXPECT_EQ(networkReports().size(), 1u);
    EXPECT_TRUE(log_.contains(
        "trace|DetectNetworkSpeedThread|After sending network speed to server, status=0"));
}

TEST_P(SessionMaintenanceTest, WebPagesOpenWithTheClientsPageToken) {
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);
    const WebPageOpener opener = pageOpener();
    const WebPageParameters parameters{"34", "native", "jira"};
    struct Case {
        WebPage page;
        const char* action;
    };
    const Case cases[] = {
        {WebPage::LoggedTime, "view_activities"}, {WebPage::PrivacySettings, "view_preferences"},
        {WebPage::Projects, "view_workspaces"},   {WebPage::Filters, "view_filters"},
        {WebPage::TokenRefresh, "refresh_token"}, {WebPage::Integration, "edit_integration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_TRUE(opener.open(c.page, parameters, login().options().loginName).isOk());
        const FetchedPage& fetched = browser_.pages.back();
        EXPECT_TRUE(StartsWith(
            fetched.address, serviceBase() + "/app/client.cgi?action=" + c.action + "&userid=12&"))
            << fetched.address;
        EXPECT_EQ(fetched.status, 200) << fetched.html;
        EXPECT_NE(fetched.html.find(std::string("Page <code>") + c.action +
                                    "</code> of alice@example.com"),
                  std::string::npos)
            << fetched.html;
    }
    const std::string logged = browser_.pages[0].address;
    EXPECT_TRUE(log_.contains("trace|[OpenProjectByWeb]|Trying to open URL: " +
                              LoggableWebPageAddress(logged)));

    // A token under a key the service never issued is refused.
    const Result<WebPageToken> forged =
        MakeWebPageToken(localClock_.wallSeconds(), login().deployment().loginMarker,
                         login().options().loginName, std::string(40, '0'), *codec_);
    ASSERT_TRUE(forged.isOk());
    const std::string address = WebPageAddress(MakeWebPageAddresses(dispatcher(https())),
                                               WebPage::Projects, "12", parameters, *forged);
    EXPECT_EQ(PageFetcher::fetch(address).status, 403);
}

// After the logout the service knows the session's key no more: every request of this kind, and
// every page token, signed with it is refused, and the client's values stay as they were.
TEST_P(SessionMaintenanceTest, RequestsOfAnEndedSessionAreRefused) {
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);
    ASSERT_TRUE(logOut());

    EXPECT_FALSE(GetStats(sessionServices(), target()).isOk());
    EXPECT_TRUE(log_.contains("main|[GetStats]|Get stats unsuccessfully (status=0)"));
    RecordingFilterPage filterPage;
    EXPECT_FALSE(syncFilters(target(), filterPage).isOk());
    RecordingIntegrationPage integrationPage;
    EXPECT_FALSE(fetchIntegration(target(), "jira", integrationPage).isOk());
    EXPECT_EQ(integrationPage.events.back(),
              "status:Cannot retrieve the integration information.(Reason: 400101)");
    StorageCredentials credentials = kEarlierCredentials;
    EXPECT_FALSE(doRefreshSSSC(sessionServices(), target(), credentials));
    EXPECT_EQ(credentials.key, kEarlierCredentials.key);
    PutAddresses addresses = kEarlierAddresses;
    EXPECT_FALSE(GetPutUrls(sessionServices(), target(), "4711", addresses));
    EXPECT_EQ(addresses, kEarlierAddresses);
    reportNetworkSpeed(2800000);
    EXPECT_TRUE(networkReports().empty());

    for (const char* action :
         {"getstats", "getfilter", "getintegration", "getsssc", "getputurls", "report_network"}) {
        EXPECT_EQ(lastServiceStatus(action), "0/400101") << action;
    }

    ASSERT_TRUE(pageOpener().open(WebPage::Projects, {}, login().options().loginName).isOk());
    EXPECT_EQ(browser_.pages.back().status, 403);
}

// No log line or user operation written by these requests holds a secret they carried or
// brought: the storage key (decoded and as sent), the integration password and token, the
// signatures of the put addresses, the page tokens, the login token or an `auth` value. The
// scan covers the login too.
TEST_P(SessionMaintenanceTest, TheirSecretsNeverReachTheLogs) {
    const size_t loginLines = log_.lines().size();
    const size_t loginOperations = operations_.operations.size();
    const size_t loginPosts = allPosts().size();
    ASSERT_EQ(logInAs(kUserName), LoginRequest::kLoggedIn);

    StorageCredentials credentials;
    ASSERT_TRUE(doRefreshSSSC(sessionServices(), target(), credentials));
    RecordingIntegrationPage integrationPage;
    const Result<IntegrationInformation> integration =
        fetchIntegration(target(), "jira", integrationPage);
    ASSERT_TRUE(integration.isOk());
    RecordingFilterPage filterPage;
    ASSERT_TRUE(syncFilters(target(), filterPage).isOk());
    ASSERT_TRUE(GetStats(sessionServices(), target()).isOk());
    PutAddresses addresses;
    ASSERT_TRUE(GetPutUrls(sessionServices(), target(), "4711", addresses));
    reportNetworkSpeed(2800000);
    ASSERT_TRUE(
        pageOpener().open(WebPage::LoggedTime, {"34", "", ""}, login().options().loginName).isOk());
    ASSERT_TRUE(pageOpener()
                    .open(WebPage::Integration, {"", "", "jira"}, login().options().loginName)
                    .isOk());

    std::vector<std::string> secrets{credentials.key, integration->password, integration->token,
                                     "p%26ss-9f3e2a71"};
    for (const std::string& reply : serviceReplies("getsssc")) {
        secrets.push_back(FindField(reply, "bucketKey"));
    }
    for (const std::string& address : addresses) {
        // The signature in the query of each pre-signed address.
        const std::string decoded = CURLEncode::UrlDecode(address);
        if (const std::string signature = FindField(decoded, "Signature"); !signature.empty()) {
            secrets.push_back(signature);
        }
    }
    for (const FetchedPage& page : browser_.pages) {
        EXPECT_EQ(page.status, 200);
        secrets.push_back(FindField(page.address, "token"));
    }
    const std::vector<RecordedPost> posts = allPosts();
    for (size_t i = loginPosts; i < posts.size(); ++i) {
        // The login carries its token, every later request its `auth`.
        for (const char* name : {"auth", "token"}) {
            if (const std::string value = FindField(posts[i].body, name); !value.empty()) {
                secrets.push_back(value);
            }
        }
    }
    ASSERT_GE(secrets.size(), 4u + 1u + 2u + 6u) << "a key as sent, two page tokens, six auths";

    std::vector<std::string> lines = log_.lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(loginLines));
    const std::vector<std::string> operations = operations_.items();
    lines.insert(lines.end(), operations.begin() + static_cast<std::ptrdiff_t>(loginOperations),
                 operations.end());
    ASSERT_FALSE(lines.empty());
    for (const std::string& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SchemesAndTransports, SessionMaintenanceTest,
                         testing::Combine(testing::Bool(), testing::Values(HttpVariation::WinInet,
                                                                           HttpVariation::WinHttp)),
                         SchemeName);

}  // namespace
}  // namespace tx
