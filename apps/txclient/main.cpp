// txclient: the desktop client. The start-up of the process, then the login dialog for its whole
// life; the session runs on Qt's loop once a login succeeded.

#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <string>

#include "engine/ctray.h"
#include "engine/process_start.h"
#include "engine/thread_task_runner.h"
#include "platform/linux/stop_signal_watch.h"
#include "platform/x11/x11_desktop.h"
#include "ui/controls/object_names.h"
#include "ui/login/c_client_dlg.h"
#include "ui/qt_event_loop.h"
#include "ui/qt_session_ui.h"

namespace tx {
namespace {

// Before the application object: the work area as the window manager says (Qt ignores a panel's
// strut with two monitors otherwise), and X11 under a Wayland session, where screenshots and
// input counting need XWayland.
void ChooseQtPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_RELY_ON_NET_WORKAREA_ATOM")) {
        qputenv("QT_RELY_ON_NET_WORKAREA_ATOM", "1");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

bool WaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

// Shows `text` with OK only; the program ends once it has been closed.
int ShowAndEnd(QApplication& application, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tembrix Client"), Q(text),
                    QMessageBox::Ok);
    QObject::connect(&box, &QMessageBox::finished, &application, &QApplication::quit);
    box.show();
    QApplication::exec();
    return 1;
}

int Run(QApplication& application) {
    ProcessStart start;
    if (start.run() != StartupOutcome::Ready) {
        return ShowAndEnd(application, start.message());
    }
    ClientState& state = start.state();
    X11Desktop desktop;
    if (const Status opened = desktop.open(); !opened) {
        return ShowAndEnd(application, "The display cannot be used: " + opened.message());
    }
    QtEventLoop loop;
    ThreadTaskRunner tasks;
    QtSessionUi ui(loop, state, start.secrets(), tasks);
    ClientAssembly client(start.process(),
                          ClientDesktop{desktop.foreground(), desktop.screensaver(),
                                        &X11Desktop::screenSource, desktop.watcher()},
                          ClientFrontEnd{loop, ui, nullptr});
    ui.attach(client);
    // SIGINT and SIGTERM log out as the menu's Log Out does; before a login they end the program.
    StopSignalWatch signals([&loop, &client] {
        loop.post([&loop, &client] {
            if (CTray* tray = client.tray()) {
                tray->OnLogout();
            } else {
                loop.quit();
            }
        });
    });
    ui.loginDialog().show();
    if (WaylandSession()) {
        ui.showMessageBox(MessageBox{"Screenshots and the counting of keys and clicks need an X11 "
                                     "session; under Wayland the logged screenshots may be black.",
                                     state.settings.productName, BoxIcon::Warning, BoxButtons::Ok},
                          {});
    }
    const int code = QApplication::exec();
    tasks.joinAll();
    client.finish();
    return code;
}

}  // namespace
}  // namespace tx

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    tx::StopSignalWatch::Block();
    tx::ChooseQtPlatform();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return tx::Run(application);
}
