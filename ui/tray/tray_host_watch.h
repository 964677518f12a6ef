#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/event_loop.h"

namespace tx {

class XSelectionOwnerCheck;

// The kinds of tray host Qt can show an icon in.
enum class TrayHost {
    None,            // none found before the watch gave up
    StatusNotifier,  // a StatusNotifierWatcher with a registered host on the session bus
    XEmbed,          // an owner of the X selection "_NET_SYSTEM_TRAY_S0"
};

// Looks once for a tray host; replaced in tests.
class TrayHostProbe {
  public:
    virtual ~TrayHostProbe() = default;
    // `answer` runs once on the GUI thread, at once or later, with what was found (None when
    // nothing); not at all once the probe has gone.
    virtual void look(std::function<void(TrayHost)> answer) = 0;
};

// Asks the desktop without touching QSystemTrayIcon (Qt settles on StatusNotifierItem or XEmbed
// at its first tray call and never changes): the session bus first, as Qt prefers it, then X.
class DesktopTrayHostProbe final : public QObject, public TrayHostProbe {
  public:
    DesktopTrayHostProbe();
    ~DesktopTrayHostProbe() override;

    void look(std::function<void(TrayHost)> answer) override;

  private:
    TrayHost xembedOrNone();

    std::unique_ptr<XSelectionOwnerCheck> xembedSelection_;
};

// Waits for a tray host: looks at once and then every few seconds on the session's loop, and
// gives up after a while (the icon is created anyway: a host may still come, and the program
// never ends for want of a tray). `ready` runs once, with the host found or None.
class TrayHostWatch {
  public:
    static constexpr std::chrono::milliseconds kLookInterval{2000};
    static constexpr std::chrono::milliseconds kGiveUpAfter{60000};

    TrayHostWatch(EventLoop& loop, TrayHostProbe& probe, std::function<void(TrayHost)> ready);
    ~TrayHostWatch();
    TrayHostWatch(const TrayHostWatch&) = delete;
    TrayHostWatch& operator=(const TrayHostWatch&) = delete;

    void start();
    bool waiting() const { return started_ && !finished_; }
    // What the watch settled on; None while it waits.
    TrayHost host() const { return host_; }

  private:
    void look();
    void onLookInterval();
    void answered(TrayHost host);
    void finish(TrayHost host);

    EventLoop& loop_;
    TrayHostProbe& probe_;
    std::function<void(TrayHost)> ready_;
    bool started_ = false;
    bool finished_ = false;
    bool looking_ = false;
    std::chrono::milliseconds waited_{0};
    TrayHost host_ = TrayHost::None;
    // Answers that arrive after the watch has gone find this false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tx
