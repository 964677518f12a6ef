#include "platform/desktop_shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/linux/glib_handles.h"
#include "platform/linux/session_bus.h"

extern char** environ;

namespace tx {
namespace {

constexpr gint kFileManagerTimeoutMs = 5000;
constexpr auto kOpenerWait = std::chrono::seconds(5);
constexpr auto kOpenerPoll = std::chrono::milliseconds(50);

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

// Collects a child that outlived the wait once it ends, so it does not stay behind as a zombie.
void ReapLater(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until this process ends.
    }
}

// Waits a little for a child that should end quickly; its exit status when it did.
Status AwaitQuickChild(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + kOpenerWait;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return Status::fail(std::generic_category().message(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Still busy opening the folder; that is not a failure.
            ReapLater(child);
            return Status::ok();
        }
        std::this_thread::sleep_for(kOpenerPoll);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return Status::ok();
    }
    return Status::fail("xdg-open failed");
}

// Spawn attributes that start the child in a session of its own.
class NewSessionAttributes {
  public:
    NewSessionAttributes() {
        posix_spawnattr_init(&attributes_);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID);
    }
    ~NewSessionAttributes() { posix_spawnattr_destroy(&attributes_); }
    NewSessionAttributes(const NewSessionAttributes&) = delete;
    NewSessionAttributes& operator=(const NewSessionAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// Opens `folder` in whatever program the desktop uses for folders.
Status OpenFolder(const std::string& folder) {
    const NewSessionAttributes attributes;
    char program[] = "xdg-open";
    std::string argument = folder;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = -1;
    const int rc = ::posix_spawnp(&child, program, nullptr, attributes.get(), argv, environ);
    if (rc != 0) {
        return Status::fail("cannot start xdg-open: " + std::generic_category().message(rc));
    }
    return AwaitQuickChild(child);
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
    const Status opened = OpenFolder(item.parent_path().string());
    if (opened) {
        return opened;
    }
    return Status::fail("Cannot show " + path + ": the file manager said \"" + shown.message() +
                        "\" and opening the folder failed: " + opened.message());
}

}  // namespace tx
