#pragma once

// The session controller for Qt code: engine/ctray.h has a member named `slots`, which Qt
// defines as a keyword macro, so the macro is lifted while the header is read.
#pragma push_macro("slots")
#undef slots
#include "engine/ctray.h"
#pragma pop_macro("slots")
