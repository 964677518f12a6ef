#include "platform/x11/x11_foreground_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/run_program.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

// What a test window says about itself; a property that is not given is not set.
struct WindowProperties {
    std::optional<std::string> netWmName;  // UTF-8
    std::optional<std::string> wmName;     // Latin-1, of type STRING
    std::optional<long> netWmPid;
};

// A window of this process with the given properties. Unmapped, so the window manager never
// manages or focuses it; mapped as an ordinary window when `managed`.
class TestWindow {
  public:
    TestWindow(Display* display, const WindowProperties& properties, bool managed = false)
        : display_(display),
          window_(
              XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0)) {
        if (properties.netWmName) {
            setBytes("_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False),
                     *properties.netWmName);
        }
        if (properties.wmName) {
            setBytes("WM_NAME", XA_STRING, *properties.wmName);
        }
        if (properties.netWmPid) {
            XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_PID", False),
                            XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&*properties.netWmPid), 1);
        }
        if (managed) {
            XMapWindow(display, window_);
        }
        XSync(display, False);
    }
    ~TestWindow() { destroy(); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    Window id() const { return window_; }
    void destroy() {
        if (window_ != None) {
            XDestroyWindow(display_, window_);
            XSync(display_, False);
            window_ = None;
        }
    }

  private:
    void setBytes(const char* name, Atom type, const std::string& bytes) {
        XChangeProperty(display_, window_, XInternAtom(display_, name, False), type, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    }

    Display* display_;
    Window window_;
};

std::string ThisExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// The window manager of the test display keeps _NET_ACTIVE_WINDOW. It may still be starting
// when the test begins, and would then overwrite what a test puts on the root window, so every
// test waits for it first.
class ForegroundWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_) << "no X display";
        ASSERT_TRUE(test::Eventually([&] { return readRootWindow(wmCheck_).has_value(); }))
            << "no window manager runs on the test display";
        saved_ = readRootWindow(activeWindow_);
        Result<std::unique_ptr<X11ForegroundWindow>> opened = X11ForegroundWindow::Open();
        ASSERT_TRUE(opened) << opened.message();
        foreground_ = std::move(opened).value();
    }
    void TearDown() override {
        if (display_ && saved_) {
            setActive(*saved_);
        }
    }

    // Names `window` active on the root window, as a window manager does.
    void setActive(Window window) {
        const long value = static_cast<long>(window);
        XChangeProperty(display_.get(), root(), activeWindow_, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XSync(display_.get(), False);
    }

    // Asks the window manager to activate `window`, as a pager or task bar does.
    void requestActivation(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // the request comes from a pager
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_.get(), root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XSync(display_.get(), False);
    }

    std::optional<Window> readRootWindow(Atom name) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_.get(), root(), name, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &data);
        std::optional<Window> window;
        if (type == XA_WINDOW && format == 32 && items == 1) {
            window = static_cast<Window>(*reinterpret_cast<const long*>(data));
        }
        if (data != nullptr) {
            XFree(data);
        }
        return window;
    }

    Window root() { return DefaultRootWindow(display_.get()); }
    Atom intern(const char* name) { return XInternAtom(display_.get(), name, False); }

    XDisplayHandle display_ = test::OpenTestDisplay();
    Atom activeWindow_ = display_ ? intern("_NET_ACTIVE_WINDOW") : None;
    Atom wmCheck_ = display_ ? intern("_NET_SUPPORTING_WM_CHECK") : None;
    std::optional<Window> saved_;
    std::unique_ptr<X11ForegroundWindow> foreground_;
};

// Which process the path must be of.
enum class Owner { ThisProcess, SleepingChild, Nobody };

struct WindowCase {
    const char* name;
    WindowProperties properties;
    Owner pidProperty;  // whose pid _NET_WM_PID holds; Nobody: the property is not set
    std::string title;
    Owner pathOf;
};

// The pid no process has: beyond the largest pid the kernel gives out.
constexpr long kNoSuchPid = 0x7ffffffe;

TEST_F(ForegroundWindowTest, ReadsTitleAndExecutableOfTheActiveWindow) {
    // A process other than this one, so a path read from _NET_WM_PID is told from one read
    // through the X server's record of who created the window (always this process here).
    test::RunningProgram sleeper("/bin/sleep", {"600"});
    ASSERT_TRUE(sleeper.started());
    const std::string sleepPath =
        std::filesystem::read_symlink("/proc/" + std::to_string(sleeper.pid()) + "/exe");

    const std::vector<WindowCase> cases = {
        {"UTF-8 _NET_WM_NAME wins over WM_NAME",
         {"\xC3\x9C"
          "berweisung \xE2\x80\x93 Bank \xE2\x82\xAC",
          "Ueberweisung",
          {}},
         Owner::ThisProcess,
         "\xC3\x9C"
         "berweisung \xE2\x80\x93 Bank \xE2\x82\xAC",
         Owner::ThisProcess},
        {"Latin-1 WM_NAME alone becomes UTF-8",
         {{}, "Caf\xE9 Men\xFC \xA7 1", {}},
         Owner::ThisProcess,
         "Caf\xC3\xA9 Men\xC3\xBC \xC2\xA7 1",
         Owner::ThisProcess},
        {"no _NET_WM_PID: the process that created the window",
         {"Editor", {}, {}},
         Owner::Nobody,
         "Editor",
         Owner::ThisProcess},
        {"_NET_WM_PID names another process",
         {"Terminal", {}, {}},
         Owner::SleepingChild,
         "Terminal",
         Owner::SleepingChild},
        {"_NET_WM_PID of no process: no path",
         {"Gone", {}, kNoSuchPid},
         Owner::Nobody,
         "Gone",
         Owner::Nobody},
        {"no title at all", {{}, {}, {}}, Owner::ThisProcess, "", Owner::ThisProcess},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowProperties properties = c.properties;
        if (c.pidProperty == Owner::ThisProcess) {
            properties.netWmPid = getpid();
        } else if (c.pidProperty == Owner::SleepingChild) {
            properties.netWmPid = sleeper.pid();
        }
        const TestWindow window(display_.get(), properties);
        setActive(window.id());

        const std::optional<ForegroundWindowInfo> info = foreground_->current();

        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->title, c.title);
        const std::string path = c.pathOf == Owner::ThisProcess     ? ThisExecutable()
                                 : c.pathOf == Owner::SleepingChild ? sleepPath
                                                                    : std::string();
        EXPECT_EQ(info->executablePath, path);
    }
}

TEST_F(ForegroundWindowTest, NoActiveWindowIsNone) {
    setActive(None);
    EXPECT_EQ(foreground_->current(), std::nullopt);

    XDeleteProperty(display_.get(), root(), activeWindow_);
    XSync(display_.get(), False);
    EXPECT_EQ(foreground_->current(), std::nullopt);
}

// The window manager may name a window that its client destroys before the properties are read;
// the X error that follows must not end the program, and the connection stays usable.
TEST_F(ForegroundWindowTest, ActiveWindowThatNoLongerExistsIsNone) {
    TestWindow gone(display_.get(), {"Closing", {}, {}});
    setActive(gone.id());
    gone.destroy();

    EXPECT_EQ(foreground_->current(), std::nullopt);

    const TestWindow next(display_.get(), {"Next", {}, {}});
    setActive(next.id());
    const std::optional<ForegroundWindowInfo> info = foreground_->current();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->title, "Next");
}

// The window manager, not the test, names the window it has given the focus. The test asks for
// the focus as a task bar does, since a window manager still starting up focuses no new window.
TEST_F(ForegroundWindowTest, FollowsTheWindowManager) {
    const TestWindow window(display_.get(), {"Managed \xE2\x80\x93 \xC3\x84rger", {}, {}},
                            /*managed=*/true);
    ASSERT_TRUE(test::Eventually([&] {
        if (readRootWindow(activeWindow_) == window.id()) {
            return true;
        }
        requestActivation(window.id());
        return false;
    })) << "the window manager did not activate the new window";

    const std::optional<ForegroundWindowInfo> info = foreground_->current();

    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->title, "Managed \xE2\x80\x93 \xC3\x84rger");
    EXPECT_EQ(info->executablePath, ThisExecutable());
}

TEST(X11ForegroundWindowOpen, UnknownDisplayIsAnError) {
    const Result<std::unique_ptr<X11ForegroundWindow>> opened = X11ForegroundWindow::Open(":4095");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.message().find(":4095"), std::string::npos);
}

}  // namespace
}  // namespace tx
