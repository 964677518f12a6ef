#pragma once

// The X headers of this folder, read in one place. Xlib defines `Status` as a macro, which would
// turn every later tx::Status into an int, so the macro is removed once all of them are read.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#undef Status
