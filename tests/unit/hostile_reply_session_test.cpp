// Numbers at the edges of their range in the login and project replies, fed to the real session
// controller under virtual time: the session goes on logging and logs out cleanly.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/ctray.h"
#include "foundation/saturating_math.h"
#include "protocol/project_options.h"
#include "protocol/session_options.h"
#include "tests/support/tray_rig.h"

namespace tx {
namespace {

using namespace std::chrono_literals;
using test::TrayRig;
using ::testing::Contains;

struct HostileReply {
    const char* name;
    std::string login;    // the login reply's fields
    std::string project;  // the current project's privacy options
    // What the session shows of the number after the run, besides going on and logging out.
    std::function<void(TrayRig&)> check;
};

// Reads the replies as the login and the project list do, with a service whose clock tells the
// login reply's server time from then on.
void ApplyReplies(TrayRig& rig, const HostileReply& reply) {
    ReadSessionOptions("statuscode=1&userid=12&" + reply.login, *rig.codec, rig.serviceNow(),
                       rig.options);
    rig.options.loggedIn = true;
    ProjectRecord project = rig.projects.currentProject().value();
    bool multiple = false;
    ProcessPrivacyOptions(reply.project, project.settings, multiple, rig.log);
    rig.projects.replaceList({project});
    rig.chooseProject(0);
    const int64_t serverTime = rig.options.serverTime;
    if (serverTime == 0) {
        return;
    }
    rig.serverClock.NS_SetServerReferenceTime(serverTime);
    rig.servicePing = [&rig, serverTime] {
        rig.serverClock.NS_SetServerReferenceTime(
            SaturatingAdd(serverTime, rig.clock.bootSeconds() - TrayRig::kBoot));
        return true;
    };
}

const HostileReply kHostileReplies[] = {
    {"an activity interval whose ticks overflow", "activityhistoryinterval=2147484", "",
     [](TrayRig& rig) { EXPECT_EQ(rig.tray->schedule().windowStart(), 0); }},
    {"the largest activity interval", "activityhistoryinterval=2147483647", "", nullptr},
    {"the smallest activity interval", "activityhistoryinterval=-2147483648", "",
     [](TrayRig& rig) { EXPECT_GE(rig.capturer.captured.size(), 2u); }},
    {"the smallest number of screenshots", "firstslotprobability=100",
     "num_screenshots=-2147483648",
     [](TrayRig& rig) {
         EXPECT_GE(rig.capturer.captured.size(), 2u);
         EXPECT_TRUE(rig.auxiliaryCaptures.empty());
     }},
    {"a server time just below the top", "servertime=9223372036854774307&idle_detection_flag=1", "",
     [](TrayRig& rig) {
         EXPECT_TRUE(rig.ui.idleView.opened.empty());
         EXPECT_FALSE(rig.capturer.captured.empty());
     }},
    {"the top server time", "servertime=9223372036854775807&idle_detection_flag=1", "",
     [](TrayRig& rig) { EXPECT_TRUE(rig.ui.idleView.opened.empty()); }},
    {"today's minutes that overflow the daily limit",
     "firstslotprobability=100&daily_limit_minutes=2147483647&today_logged_minutes=2147483640", "",
     [](TrayRig& rig) {
         EXPECT_TRUE(rig.tray->suspended());
         EXPECT_THAT(rig.ui.takeCalls(), Contains("openProjectDialog 100078"));
     }},
};

TEST(HostileReplySession, KeepsLoggingAndLogsOutCleanly) {
    for (const HostileReply& reply : kHostileReplies) {
        SCOPED_TRACE(reply.name);
        TrayRig rig;
        rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
        rig.lifecycle.input.otherwise = {3, 1};
        ApplyReplies(rig, reply);
        rig.startSession();
        rig.advance(30min);
        EXPECT_TRUE(rig.loop.isActive(kActivityTimer));
        EXPECT_FALSE(rig.tray->terminating());
        if (reply.check) {
            reply.check(rig);
        }
        rig.tray->OnLogout();
        EXPECT_THAT(rig.lifecycle.calls, Contains("sendLogout"));
        EXPECT_THAT(rig.lifecycle.calls, Contains("stopCounting"));
        EXPECT_TRUE(rig.ui.quitRequested);
    }
}

}  // namespace
}  // namespace tx
