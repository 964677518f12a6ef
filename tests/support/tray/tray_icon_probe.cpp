// A tray icon of a few menu entries for the tray tests that need no client: it shows a
// QSystemTrayIcon with the tooltip given as its argument and a context menu, and prints a line on
// standard output for what happens to it:
//   tray available|unavailable     at start, what Qt found
//   triggered TEXT                 an entry was chosen (TEXT without its mnemonic)
//   activated REASON               the icon was activated (QSystemTrayIcon::ActivationReason)
// It runs until it is stopped.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <cstdio>

namespace {

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void AddEntry(QMenu& menu, const QString& text, bool enabled) {
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, [action] {
        Print(QStringLiteral("triggered ") + action->text().remove(QLatin1Char('&')));
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString toolTip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    Print(QSystemTrayIcon::isSystemTrayAvailable() ? QStringLiteral("tray available")
                                                   : QStringLiteral("tray unavailable"));
    QMenu menu;
    AddEntry(menu, QStringLiteral("&Suspend"), true);
    AddEntry(menu, QStringLiteral("Resume"), false);
    QMenu* goTo = menu.addMenu(QStringLiteral("Go to"));
    AddEntry(*goTo, QStringLiteral("Web Site"), true);
    menu.addSeparator();
    AddEntry(menu, QStringLiteral("Log out"), true);

    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(toolTip);
    icon.setContextMenu(&menu);
    QObject::connect(&icon, &QSystemTrayIcon::activated,
                     [](QSystemTrayIcon::ActivationReason reason) {
                         Print(QStringLiteral("activated %1").arg(static_cast<int>(reason)));
                     });
    icon.show();
    return QApplication::exec();
}
