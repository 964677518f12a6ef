#pragma once

#include "platform/linux/glib_handles.h"

namespace tx {

// The shared GLib connection to the session bus, or null with `error` set. The connection is
// told not to end the process when the bus goes away, as GLib's shared connection does by default.
GDBusConnectionPtr SessionBus(GErrorOut& error);

}  // namespace tx
