#pragma once

// Owning handles for Xlib objects.

#include <memory>

#include "platform/x11/xlib.h"

namespace tx {

struct XDisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using XDisplayHandle = std::unique_ptr<Display, XDisplayCloser>;

struct XImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImageHandle = std::unique_ptr<XImage, XImageDestroyer>;

struct XRRMonitorsFreer {
    void operator()(XRRMonitorInfo* monitors) const { XRRFreeMonitors(monitors); }
};
using XRRMonitorsHandle = std::unique_ptr<XRRMonitorInfo, XRRMonitorsFreer>;

struct XIDeviceInfoFreer {
    void operator()(XIDeviceInfo* devices) const { XIFreeDeviceInfo(devices); }
};
using XIDeviceInfoHandle = std::unique_ptr<XIDeviceInfo, XIDeviceInfoFreer>;

}  // namespace tx
