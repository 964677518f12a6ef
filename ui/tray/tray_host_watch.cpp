#include "ui/tray/tray_host_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "platform/x11/x_selection_owner.h"
#include "ui/ui_timer_ids.h"

namespace tx {
namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kHostRegistered = "IsStatusNotifierHostRegistered";
constexpr const char* kXEmbedSelection = "_NET_SYSTEM_TRAY_S0";
// A watcher that does not answer within this is taken as none.
constexpr int kBusAnswerMs = 1000;

}  // namespace

DesktopTrayHostProbe::DesktopTrayHostProbe()
    : xembedSelection_(std::make_unique<XSelectionOwnerCheck>(kXEmbedSelection)) {}

DesktopTrayHostProbe::~DesktopTrayHostProbe() = default;

TrayHost DesktopTrayHostProbe::xembedOrNone() {
    return xembedSelection_->owned() ? TrayHost::XEmbed : TrayHost::None;
}

void DesktopTrayHostProbe::look(std::function<void(TrayHost)> answer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(xembedOrNone());
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << QString::fromLatin1(kWatcherService) << QString::fromLatin1(kHostRegistered);
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(get, kBusAnswerMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, answer = std::move(answer)](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QDBusVariant> reply = *call;
                call->deleteLater();
                if (reply.isValid() && reply.value().variant().toBool()) {
                    answer(TrayHost::StatusNotifier);
                } else {
                    answer(xembedOrNone());
                }
            });
}

TrayHostWatch::TrayHostWatch(EventLoop& loop, TrayHostProbe& probe,
                             std::function<void(TrayHost)> ready)
    : loop_(loop), probe_(probe), ready_(std::move(ready)) {}

TrayHostWatch::~TrayHostWatch() {
    *alive_ = false;
    if (waiting()) {
        loop_.stopTimer(kTrayHostWaitTimer);
    }
}

void TrayHostWatch::start() {
    if (started_) {
        return;
    }
    started_ = true;
    loop_.startTimer(kTrayHostWaitTimer, kLookInterval, true, [this] { onLookInterval(); });
    look();
}

void TrayHostWatch::look() {
    looking_ = true;
    probe_.look([this, alive = alive_](TrayHost host) {
        if (*alive) {
            answered(host);
        }
    });
}

void TrayHostWatch::onLookInterval() {
    waited_ += kLookInterval;
    if (waited_ >= kGiveUpAfter) {
        finish(TrayHost::None);
    } else if (!looking_) {
        look();
    }
}

void TrayHostWatch::answered(TrayHost host) {
    looking_ = false;
    if (host != TrayHost::None && !finished_) {
        finish(host);
    }
}

void TrayHostWatch::finish(TrayHost host) {
    finished_ = true;
    host_ = host;
    loop_.stopTimer(kTrayHostWaitTimer);
    if (ready_) {
        ready_(host);
    }
}

}  // namespace tx
