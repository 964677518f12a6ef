#pragma once

// The host's side of a tray icon shown over StatusNotifierItem, for tests on the private session
// bus: starts the fake watcher (tests/support/tray), waits for the first item that registers,
// reads the item's tooltip, status and menu path, reads the exported menu's layout
// (com.canonical.dbusmenu) and clicks its entries, as a panel would.
//
// Over QtDBus with blocking calls: the test process needs a QCoreApplication (or QApplication),
// and the item must live in another process, whose event loop answers.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/result.h"
#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx::test {

// Where a registered item lives: its bus name and object path.
struct StatusNotifierItemAddress {
    std::string service;
    std::string path;
};

// The fake watcher's process: owns org.kde.StatusNotifierWatcher while the object lives, and
// writes the items that register, one "SERVICE PATH" a line, to a file in `scratch`.
class FakeStatusNotifierWatcher {
  public:
    FakeStatusNotifierWatcher(const std::string& program, const TempFolder& scratch)
        : output_(scratch / "sni-watcher.out"), process_(program, {}, options(output_)) {}

    // True once the watcher owns its name, so that a tray icon made from now on picks D-Bus;
    // false when it did not within `deadline` or ended (another watcher holds the name).
    bool waitUntilServing(std::chrono::seconds deadline = std::chrono::seconds(30)) {
        Eventually([&] { return isServing() || process_.hasEnded(); }, deadline);
        return !process_.hasEnded() && isServing();
    }

    // The first item that registered; nothing when none did within `deadline`.
    std::optional<StatusNotifierItemAddress> waitForFirstItem(
        std::chrono::seconds deadline = std::chrono::seconds(30)) const {
        std::optional<StatusNotifierItemAddress> item;
        Eventually(
            [&] {
                const std::string text = ReadWholeFile(output_);
                const std::size_t end = text.find('\n');
                std::istringstream line(text.substr(0, end));
                StatusNotifierItemAddress address;
                if (end != std::string::npos && line >> address.service >> address.path) {
                    item = address;
                }
                return item.has_value();
            },
            deadline);
        return item;
    }

    // What the watcher wrote on standard error, for a failing test's message.
    std::string errors() const { return ReadWholeFile(output_ + ".err"); }

  private:
    // The watcher's name is owned by this watcher, not by one that happened to be there.
    bool isServing() const {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        if (bus == nullptr || process_.pid() <= 0) {
            return false;
        }
        const auto owner = bus->servicePid(QStringLiteral("org.kde.StatusNotifierWatcher"));
        return owner.isValid() && static_cast<pid_t>(owner.value()) == process_.pid();
    }
    static SpawnOptions options(const std::string& output) {
        SpawnOptions options;
        options.outputFile = output;
        options.errorFile = output + ".err";
        return options;
    }

    std::string output_;
    RunningProgram process_;
};

// An entry of an exported menu. `label` is as exported: Qt turns the mnemonic '&' into '_'.
struct StatusNotifierMenuEntry {
    int id = 0;
    std::string label;
    std::string type;  // "separator", or empty for a standard entry
    bool enabled = true;
    bool visible = true;
    std::vector<StatusNotifierMenuEntry> children;
};

struct StatusNotifierToolTip {
    std::string title;
    std::string text;
};

namespace sni_detail {

inline QDBusMessage Call(const StatusNotifierItemAddress& item, const std::string& path,
                         const char* interface, const char* method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(item.service), QString::fromStdString(path),
        QString::fromLatin1(interface), QString::fromLatin1(method));
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10'000);
}

inline Result<QVariant> ItemProperty(const StatusNotifierItemAddress& item, const char* name) {
    const QDBusMessage reply =
        Call(item, item.path, "org.freedesktop.DBus.Properties", "Get",
             {QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(name)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return Result<QVariant>::fail(std::string("reading ") + name + ": " +
                                      reply.errorMessage().toStdString());
    }
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

// One (ia{sv}av) layout node and, through its children's variants, everything below it.
inline StatusNotifierMenuEntry ReadEntry(const QDBusArgument& node) {
    StatusNotifierMenuEntry entry;
    QVariantMap properties;
    node.beginStructure();
    node >> entry.id >> properties;
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        entry.children.push_back(ReadEntry(qvariant_cast<QDBusArgument>(child.variant())));
    }
    node.endArray();
    node.endStructure();
    entry.label = properties.value(QStringLiteral("label")).toString().toStdString();
    entry.type = properties.value(QStringLiteral("type")).toString().toStdString();
    entry.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
    entry.visible = properties.value(QStringLiteral("visible"), true).toBool();
    return entry;
}

}  // namespace sni_detail

// The item's ToolTip property (sa(iiay)ss): its title and text.
inline Result<StatusNotifierToolTip> ReadToolTip(const StatusNotifierItemAddress& item) {
    auto value = sni_detail::ItemProperty(item, "ToolTip");
    if (!value) {
        return value.error();
    }
    const QDBusArgument tip = qvariant_cast<QDBusArgument>(*value);
    QString iconName, title, text;
    tip.beginStructure();
    tip >> iconName;
    tip.beginArray();
    while (!tip.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        tip.beginStructure();
        tip >> width >> height >> pixels;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    return StatusNotifierToolTip{title.toStdString(), text.toStdString()};
}

// The item's Status property: "Active", "Passive" or "NeedsAttention".
inline Result<std::string> ReadStatus(const StatusNotifierItemAddress& item) {
    auto value = sni_detail::ItemProperty(item, "Status");
    if (!value) {
        return value.error();
    }
    return value->toString().toStdString();
}

// The object path of the item's exported menu (its Menu property).
inline Result<std::string> ReadMenuPath(const StatusNotifierItemAddress& item) {
    auto value = sni_detail::ItemProperty(item, "Menu");
    if (!value) {
        return value.error();
    }
    return qvariant_cast<QDBusObjectPath>(*value).path().toStdString();
}

// The whole exported menu: the root entry (id 0) with every entry below it.
inline Result<StatusNotifierMenuEntry> GetMenuLayout(const StatusNotifierItemAddress& item,
                                                     const std::string& menuPath) {
    const QDBusMessage reply = sni_detail::Call(item, menuPath, "com.canonical.dbusmenu",
                                                "GetLayout", {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        return Result<StatusNotifierMenuEntry>::fail("GetLayout: " +
                                                     reply.errorMessage().toStdString());
    }
    return sni_detail::ReadEntry(qvariant_cast<QDBusArgument>(reply.arguments().at(1)));
}

// The first entry, depth first, whose label without its mnemonic mark is `text`.
inline std::optional<StatusNotifierMenuEntry> FindMenuEntry(const StatusNotifierMenuEntry& root,
                                                            const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < root.label.size(); ++i) {
        if (root.label[i] == '_' && i + 1 < root.label.size()) {
            ++i;
        }
        shown += root.label[i];
    }
    if (shown == text && root.type != "separator") {
        return root;
    }
    for (const StatusNotifierMenuEntry& child : root.children) {
        if (auto found = FindMenuEntry(child, text)) {
            return found;
        }
    }
    return std::nullopt;
}

// Clicks entry `id` of the exported menu, as a host does when the user chooses it.
inline Status ClickMenuEntry(const StatusNotifierItemAddress& item, const std::string& menuPath,
                             int id) {
    const QDBusMessage reply =
        sni_detail::Call(item, menuPath, "com.canonical.dbusmenu", "Event",
                         {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0U});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return Status::fail("Event: " + reply.errorMessage().toStdString());
    }
    return Status::ok();
}

// Activates the item (a host's primary click) at screen position `x`, `y`.
inline Status ActivateItem(const StatusNotifierItemAddress& item, int x = 0, int y = 0) {
    const QDBusMessage reply =
        sni_detail::Call(item, item.path, "org.kde.StatusNotifierItem", "Activate", {x, y});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return Status::fail("Activate: " + reply.errorMessage().toStdString());
    }
    return Status::ok();
}

}  // namespace tx::test
