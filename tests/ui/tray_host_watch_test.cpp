#include "ui/tray/tray_host_watch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <optional>

#include "tests/support/virtual_event_loop.h"
#include "ui/ui_timer_ids.h"

namespace tx {
namespace {

using namespace std::chrono_literals;

// A stand-in for the panel's StatusNotifierWatcher: every property read says a host is there.
class FakeWatcher final : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("Get")) {
            return false;
        }
        QDBusMessage reply = message.createReply(QVariant::fromValue(QDBusVariant(true)));
        return connection.send(reply);
    }
};

std::optional<TrayHost> Look(DesktopTrayHostProbe& probe) {
    std::optional<TrayHost> found;
    probe.look([&found](TrayHost host) { found = host; });
    // The bus answers within milliseconds; the deadline only bounds a broken bus.
    const QDeadlineTimer deadline(2000);
    while (!found && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return found;
}

// Needs the private session bus (scripts/with-session-services.sh); skipped without one.
TEST(DesktopTrayHostProbe, FindsAStatusNotifierHostOnTheSessionBus) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        GTEST_SKIP() << "no session bus";
    }
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        GTEST_SKIP() << "a panel's watcher is on this bus";
    }
    DesktopTrayHostProbe probe;
    EXPECT_NE(Look(probe), TrayHost::StatusNotifier);

    FakeWatcher watcher;
    ASSERT_TRUE(bus.registerVirtualObject("/StatusNotifierWatcher", &watcher));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
    EXPECT_EQ(Look(probe), TrayHost::StatusNotifier);
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
}

// Answers the watch's looks from a script, keeping the answer when asked to.
class ScriptedProbe final : public TrayHostProbe {
  public:
    void look(std::function<void(TrayHost)> answer) override {
        ++looks;
        if (holdAnswer) {
            held = std::move(answer);
        } else {
            answer(host);
        }
    }
    TrayHost host = TrayHost::None;
    bool holdAnswer = false;
    std::function<void(TrayHost)> held;
    int looks = 0;
};

TEST(TrayHostWatch, LooksEveryFewSecondsUntilAHostComes) {
    test::VirtualClock clock{1'790'000'000, 100};
    test::VirtualEventLoop loop{clock};
    ScriptedProbe probe;
    std::vector<TrayHost> ready;
    TrayHostWatch watch(loop, probe, [&ready](TrayHost host) { ready.push_back(host); });
    watch.start();
    EXPECT_EQ(probe.looks, 1);
    loop.advance(TrayHostWatch::kLookInterval * 3);
    EXPECT_EQ(probe.looks, 4);
    EXPECT_TRUE(ready.empty());
    probe.host = TrayHost::XEmbed;
    loop.advance(TrayHostWatch::kLookInterval);
    EXPECT_EQ(ready, std::vector<TrayHost>{TrayHost::XEmbed});
    EXPECT_FALSE(watch.waiting());
    loop.advance(TrayHostWatch::kGiveUpAfter);
    EXPECT_EQ(ready.size(), 1u);
    EXPECT_EQ(probe.looks, 5);
}

TEST(TrayHostWatch, OneLookAtATimeAndNoAnswerAfterTheWatchHasGone) {
    test::VirtualClock clock{1'790'000'000, 100};
    test::VirtualEventLoop loop{clock};
    ScriptedProbe probe;
    probe.holdAnswer = true;
    int readyCalls = 0;
    {
        TrayHostWatch watch(loop, probe, [&readyCalls](TrayHost) { ++readyCalls; });
        watch.start();
        loop.advance(TrayHostWatch::kLookInterval * 5);
        EXPECT_EQ(probe.looks, 1);
    }
    EXPECT_FALSE(loop.isActive(kTrayHostWaitTimer));
    probe.held(TrayHost::StatusNotifier);
    EXPECT_EQ(readyCalls, 0);
}

}  // namespace
}  // namespace tx
