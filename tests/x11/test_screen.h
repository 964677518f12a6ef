#pragma once

// Puts known pictures on the test display: solid override-redirect windows at known root
// positions, and monitor layouts set through XRandR (the previous layout comes back afterwards).

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/screen_source.h"
#include "platform/x11/x_handles.h"
#include "platform/x11/xlib.h"

namespace tx {

inline void PrintTo(const MonitorRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace tx

namespace tx::test {

// The test's own connection to $DISPLAY.
inline XDisplayHandle OpenTestDisplay() {
    return XDisplayHandle(XOpenDisplay(nullptr));
}

// A window of one colour (0xRRGGBB on the usual 24-bit TrueColor visual), shown while it lives.
class SolidWindow {
  public:
    SolidWindow(Display* display, const MonitorRect& rect, uint32_t rgb) : display_(display) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = rgb;
        window_ =
            XCreateWindow(display, DefaultRootWindow(display), rect.left, rect.top,
                          static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()),
                          0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, window_);
        XSync(display, False);
    }
    ~SolidWindow() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    SolidWindow(const SolidWindow&) = delete;
    SolidWindow& operator=(const SolidWindow&) = delete;

  private:
    Display* display_;
    Window window_;
};

struct DeclaredMonitor {
    std::string name;
    MonitorRect rect;
    bool ownsOutput = false;  // takes the server's output, so no automatic monitor appears
};

// Replaces the user-defined XRandR monitors for the life of the object.
class MonitorLayout {
  public:
    explicit MonitorLayout(Display* display)
        : display_(display), root_(DefaultRootWindow(display)), saved_(Current()) {}
    ~MonitorLayout() { set(saved_); }
    MonitorLayout(const MonitorLayout&) = delete;
    MonitorLayout& operator=(const MonitorLayout&) = delete;

    void apply(const std::vector<DeclaredMonitor>& declared) {
        std::vector<Saved> layout;
        for (const DeclaredMonitor& monitor : declared) {
            std::vector<RROutput> outputs;
            if (monitor.ownsOutput) {
                outputs.push_back(FirstOutput());
            }
            layout.push_back(Saved{XInternAtom(display_, monitor.name.c_str(), False), monitor.rect,
                                   monitor.rect.width() / 4, monitor.rect.height() / 4, outputs});
        }
        set(layout);
    }

  private:
    struct Saved {
        Atom name;
        MonitorRect rect;
        int mwidth;
        int mheight;
        std::vector<RROutput> outputs;
    };

    std::vector<Saved> Current() const {
        std::vector<Saved> layout;
        int count = 0;
        const XRRMonitorsHandle list(XRRGetMonitors(display_, root_, False, &count));
        for (int i = 0; list && i < count; ++i) {
            const XRRMonitorInfo& m = list.get()[i];
            if (m.automatic == False) {
                layout.push_back(Saved{m.name,
                                       {m.x, m.y, m.x + m.width, m.y + m.height},
                                       m.mwidth,
                                       m.mheight,
                                       {m.outputs, m.outputs + m.noutput}});
            }
        }
        return layout;
    }

    RROutput FirstOutput() const {
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
        const RROutput output = resources->noutput > 0 ? resources->outputs[0] : 0;
        XRRFreeScreenResources(resources);
        return output;
    }

    void set(const std::vector<Saved>& layout) {
        for (const Saved& old : Current()) {
            XRRDeleteMonitor(display_, root_, old.name);
        }
        for (const Saved& entry : layout) {
            std::vector<RROutput> outputs = entry.outputs;
            XRRMonitorInfo info{};
            info.name = entry.name;
            info.x = entry.rect.left;
            info.y = entry.rect.top;
            info.width = entry.rect.width();
            info.height = entry.rect.height();
            info.mwidth = entry.mwidth;
            info.mheight = entry.mheight;
            info.noutput = static_cast<int>(outputs.size());
            info.outputs = outputs.data();
            XRRSetMonitor(display_, root_, &info);
        }
        XSync(display_, False);
    }

    Display* display_;
    Window root_;
    std::vector<Saved> saved_;
};

// The 0xRRGGBB colour at (x, y) from the top left of a 32-bit bottom-up bitmap file image.
inline uint32_t BitmapPixel(std::span<const uint8_t> file, int x, int y) {
    const auto width = static_cast<size_t>(file[18] | file[19] << 8 | file[20] << 16);
    const auto height = static_cast<size_t>(file[22] | file[23] << 8 | file[24] << 16);
    const size_t at =
        54 + ((height - 1 - static_cast<size_t>(y)) * width + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16);
}

}  // namespace tx::test
