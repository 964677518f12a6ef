#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "queue/activity_list.h"
#include "queue/auxiliary_history.h"
#include "queue/logout_histories.h"
#include "queue/user_operation_history.h"
#include "tests/support/fake_server_time.h"

namespace tx {
namespace {

std::string RawXml(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

TEST(UserOperationHistory, ItemsCarryTheServerTimeAndLeaveWithDetach) {
    test::FakeServerTime clock;
    UserOperationHistory history(clock);
    clock.now = 1790000100;
    history.addUserOperation("start", "Start logging time");
    clock.now = 1790000160;
    history.addUserOperation("suspend", "");

    const std::vector<UserOperation> items = history.detach();
    EXPECT_EQ(items, (std::vector<UserOperation>{{"1790000100", "start", "Start logging time"},
                                                 {"1790000160", "suspend", ""}}));
    EXPECT_EQ(history.size(), 0u);
    EXPECT_TRUE(history.detach().empty());

    pugi::xml_document document;
    AppendUserOperationHistory(document, items);
    EXPECT_EQ(RawXml(document),
              "<useroperationhistory><item><timestamp>1790000100</timestamp><action>start</action>"
              "<notes>Start logging time</notes></item><item><timestamp>1790000160</timestamp>"
              "<action>suspend</action><notes></notes></item></useroperationhistory>");
}

TEST(UserOperationHistory, RestoredItemsGoBeforeThoseAddedSince) {
    test::FakeServerTime clock;
    UserOperationHistory history(clock);
    history.addUserOperation("start", "a");
    std::vector<UserOperation> taken = history.detach();
    history.addUserOperation("resume", "b");
    history.restore(std::move(taken));
    const std::vector<UserOperation> items = history.detach();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].action, "start");
    EXPECT_EQ(items[1].action, "resume");
}

ActivityRecord Record(std::string t, std::string k, std::string c, int interval = 60,
                      std::string idle = "") {
    return {std::move(t),      std::move(k), std::move(c),   "Editor",
            "/usr/bin/editor", interval,     std::move(idle)};
}

TEST(ActivityList, XmlFormAndDigestText) {
    const struct {
        const char* name;
        std::vector<ActivityRecord> records;
        int currentInterval;
        std::string xml;
        std::string digestText;
    } cases[] = {
        {"empty", {}, 60, "<activityhistory/>", ""},
        {"one item, default interval",
         {Record("1790000060", "12", "3")},
         60,
         "<activityhistory><item><timestamp>1790000060</timestamp><keystrokes>12</keystrokes>"
         "<mouseclicks>3</mouseclicks><appname>Editor</appname><apppath>/usr/bin/editor</apppath>"
         "</item></activityhistory>",
         "1790000060:12:3"},
        {"interval 30 and idle flag",
         {Record("1790000030", "0", "0", 30, "1"), Record("1790000060", "4", "5", 30)},
         30,
         "<activityhistory><item><timestamp>1790000030</timestamp><keystrokes>0</keystrokes>"
         "<mouseclicks>0</mouseclicks><appname>Editor</appname><apppath>/usr/bin/editor</apppath>"
         "<interval>30</interval><idleflag>1</idleflag></item><item><timestamp>1790000060"
         "</timestamp><keystrokes>4</keystrokes><mouseclicks>5</mouseclicks><appname>Editor"
         "</appname><apppath>/usr/bin/editor</apppath><interval>30</interval></item>"
         "</activityhistory>",
         "1790000030:0:0;1790000060:4:5"},
        {"a record of another interval writes its own when the current one is not 60",
         {Record("1790000060", "1", "2", 60)},
         120,
         "<activityhistory><item><timestamp>1790000060</timestamp><keystrokes>1</keystrokes>"
         "<mouseclicks>2</mouseclicks><appname>Editor</appname><apppath>/usr/bin/editor</apppath>"
         "<interval>60</interval></item></activityhistory>",
         "1790000060:1:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document document;
        EXPECT_EQ(AppendActivityHistory(document, c.records, c.currentInterval), c.digestText);
        EXPECT_EQ(RawXml(document), c.xml);
    }
}

TEST(ActivityList, DetachTakesEverythingAndForgetsThePreviousWindow) {
    ActivityList list;
    list.append(Record("1", "1", "1"));
    list.append(Record("2", "2", "2"));
    list.setPreviousWindow({"Editor", "/usr/bin/editor"});
    EXPECT_EQ(list.detach().size(), 2u);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.previousWindow(), PreviousWindow{});

    list.append(Record("3", "3", "3"));
    list.restore({Record("1", "1", "1")});
    const std::vector<ActivityRecord> records = list.detach();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].timestamp, "1");
    EXPECT_EQ(records[1].timestamp, "3");
}

// A logout sends both histories as element texts, empty elements included, and leaves both lists
// empty whether or not the service answers.
TEST(LogoutHistories, DetachesBothListsIntoTheirElements) {
    test::FakeServerTime clock;
    ActivityList activity;
    UserOperationHistory operations(clock);
    clock.now = 1790000100;
    operations.addUserOperation("logout", "a < b");

    LogoutHistories empty = DetachLogoutHistories(activity, operations, 60);
    EXPECT_EQ(empty.activityHistoryXml, "<activityhistory/>");
    EXPECT_EQ(empty.userOperationHistoryXml,
              "<useroperationhistory><item><timestamp>1790000100</timestamp><action>logout"
              "</action><notes>a &lt; b</notes></item></useroperationhistory>");
    EXPECT_EQ(operations.size(), 0u);

    activity.append({"1790000160", "3", "4", "Ed & Co", "/usr/bin/ed", 30, ""});
    const LogoutHistories full = DetachLogoutHistories(activity, operations, 30);
    EXPECT_EQ(full.activityHistoryXml,
              "<activityhistory><item><timestamp>1790000160</timestamp><keystrokes>3"
              "</keystrokes><mouseclicks>4</mouseclicks><appname>Ed &amp; Co</appname><apppath>"
              "/usr/bin/ed</apppath><interval>30</interval></item></activityhistory>");
    EXPECT_EQ(full.userOperationHistoryXml, "<useroperationhistory/>");
    EXPECT_EQ(activity.size(), 0u);
}

TEST(AuxiliaryHistory, LogTextAndXmlForm) {
    EXPECT_EQ(AuxiliaryHistoryLogText({}), "[AuxiliaryScreenShotHistory] Empty ");
    EXPECT_EQ(AuxiliaryHistoryLogText({{"100", "12_100"}, {"160", "12_160"}}),
              "[AuxiliaryScreenShotHistory] [timestamp: 100 fileid: 12_100]  "
              "[timestamp: 160 fileid: 12_160] ");

    AuxiliaryHistory history;
    history.append({"100", "12_100"});
    EXPECT_EQ(history.append({"160", "12_160"}).size(), 2u);
    const std::vector<AuxiliaryItem> items = history.detach();
    EXPECT_EQ(history.size(), 0u);
    pugi::xml_document document;
    AppendAuxiliaryHistory(document, items);
    EXPECT_EQ(RawXml(document),
              "<auxiliaryscreenshothistory><item><timestamp>100</timestamp><fileid>12_100</fileid>"
              "</item><item><timestamp>160</timestamp><fileid>12_160</fileid></item>"
              "</auxiliaryscreenshothistory>");
}

// Producers append while a consumer detaches over and over: every item arrives exactly once.
TEST(Histories, ConcurrentAppendsWhileDetachingLoseNothing) {
    constexpr int kProducers = 4;
    constexpr int kItems = 2000;
    test::FakeServerTime clock;
    UserOperationHistory operations(clock);
    ActivityList activity;
    AuxiliaryHistory auxiliary;

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i) {
                const std::string id = std::to_string(p) + "_" + std::to_string(i);
                operations.addUserOperation("a", id);
                activity.append(Record(id, "1", "1"));
                auxiliary.append({id, id});
            }
            ++finished;
        });
    }
    size_t taken[3] = {0, 0, 0};
    std::vector<std::string> seen;
    auto drain = [&] {
        for (const UserOperation& item : operations.detach()) {
            seen.push_back(item.notes);
            ++taken[0];
        }
        taken[1] += activity.detach().size();
        taken[2] += auxiliary.detach().size();
    };
    while (finished.load() < kProducers) {
        drain();
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    drain();
    const size_t total = static_cast<size_t>(kProducers) * kItems;
    EXPECT_EQ(taken[0], total);
    EXPECT_EQ(taken[1], total);
    EXPECT_EQ(taken[2], total);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

}  // namespace
}  // namespace tx
