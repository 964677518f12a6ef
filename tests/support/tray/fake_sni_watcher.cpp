// A stand-in for a desktop panel's StatusNotifierItem watcher on the session bus: it owns
// org.kde.StatusNotifierWatcher at /StatusNotifierWatcher, says a host is there, and prints each
// item that registers as one line "SERVICE PATH" on standard output, so that a test can then talk
// to the item and its menu. It runs until it is stopped.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <cstdio>

namespace {

constexpr auto kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr auto kWatcherPath = "/StatusNotifierWatcher";
constexpr auto kDefaultItemPath = "/StatusNotifierItem";

class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

  public:
    explicit StatusNotifierWatcher(const QDBusConnection& bus)
        : services_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
        connect(&services_, &QDBusServiceWatcher::serviceUnregistered, this,
                &StatusNotifierWatcher::forgetService);
    }

    QStringList registeredItems() const { return items_; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

  public Q_SLOTS:
    // The argument is the item's service name (its object then at /StatusNotifierItem) or its
    // object path on the caller's own connection.
    void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message) {
        const bool isPath = serviceOrPath.startsWith(QLatin1Char('/'));
        const QString service = isPath ? message.service() : serviceOrPath;
        const QString path = isPath ? serviceOrPath : QString::fromLatin1(kDefaultItemPath);
        const QString item = service + path;
        if (items_.contains(item)) {
            return;
        }
        items_.append(item);
        services_.addWatchedService(service);
        std::printf("%s %s\n", qPrintable(service), qPrintable(path));
        std::fflush(stdout);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) { emit StatusNotifierHostRegistered(); }

  Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

  private:
    void forgetService(const QString& service) {
        services_.removeWatchedService(service);
        for (const QString& item : QStringList(items_)) {
            if (item.startsWith(service + QLatin1Char('/'))) {
                items_.removeAll(item);
                emit StatusNotifierItemUnregistered(item);
            }
        }
    }

    QDBusServiceWatcher services_;
    QStringList items_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fake_sni_watcher: no session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // The object is there before the name, so an item that sees the name can register at once.
    StatusNotifierWatcher watcher(bus);
    if (!bus.registerObject(QString::fromLatin1(kWatcherPath), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties)) {
        std::fprintf(stderr, "fake_sni_watcher: cannot export %s\n", kWatcherPath);
        return 1;
    }
    if (!bus.registerService(QString::fromLatin1(kWatcherService))) {
        std::fprintf(stderr, "fake_sni_watcher: cannot own %s (has another watcher got it?)\n",
                     kWatcherService);
        return 1;
    }
    return QCoreApplication::exec();
}

#include "fake_sni_watcher.moc"
