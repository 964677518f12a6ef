#include "platform/desktop_shell.h"

#include <filesystem>
#include <system_error>

#include "platform/linux/glib_handles.h"
#include "platform/linux/session_bus.h"

namespace tx {
namespace {

constexpr gint kFileManagerTimeoutMs = 5000;

// Asks the desktop's file manager to show `path` selected in its folder.
Status ShowItemWithFileManager(const std::string& path) {
    GErrorOut error;
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &error.raw));
    if (!uri) {
        return Status::fail(error ? error->message : "no file address");
    }
    GDBusConnectionPtr bus = SessionBus(error);
    if (!bus) {
        return Status::fail(error ? error->message : "no session bus");
    }
    const gchar* uris[] = {uri.get(), nullptr};
    GVariantPtr reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr, &error.raw));
    if (!reply) {
        return Status::fail(error ? error->message : "no reply");
    }
    return Status::ok();
}

}  // namespace

Status FreedesktopShell::showItemInFolder(const std::string& path) {
    if (path.empty()) {
        return Status::fail("Cannot show an item without a path");
    }
    std::error_code error;
    const std::filesystem::path item = std::filesystem::absolute(path, error);
    if (error) {
        return Status::fail("Cannot show " + path + ": " + error.message());
    }
    const Status shown = ShowItemWithFileManager(item.string());
    if (shown) {
        return shown;
    }
    const Status opened = openFolder(item.parent_path().string());
    if (opened) {
        return opened;
    }
    return Status::fail("Cannot show " + path + ": the file manager said \"" + shown.message() +
                        "\" and opening the folder failed: " + opened.message());
}

// The opener is not waited for: it may stay until the folder window closes.
Status FreedesktopShell::openFolder(const std::string& folder) {
    const Result<pid_t> started =
        runner_.ExecuteCommandNoWait(CommandLine{folderOpener_, {folder}, {0}});
    if (!started) {
        return Status::fail("cannot start " + folderOpener_ + ": " + started.message());
    }
    return Status::ok();
}

}  // namespace tx
