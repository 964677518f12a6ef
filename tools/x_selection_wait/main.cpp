// Waits until an X selection has an owner: the test display's script uses it to know that the
// tray host holds _NET_SYSTEM_TRAY_S0 before any test runs.
//
//   x_selection_wait SELECTION [TIMEOUT_MS]
//
// Exit status: 0 once the selection is owned, 1 when TIMEOUT_MS (default 10000) passes without an
// owner, 2 for a wrong call or a display that cannot be opened.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "platform/x11/x_display.h"
#include "platform/x11/xlib.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPollInterval = 10ms;
constexpr long kDefaultTimeoutMs = 10'000;
constexpr long kMaxTimeoutMs = 600'000;

// The time-out argument, or -1 when it is not a whole number of milliseconds in range.
long ParseTimeout(std::string_view text) {
    long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxTimeoutMs) {
        return -1;
    }
    return value;
}

bool IsOwned(Display* display, Atom selection) {
    return XGetSelectionOwner(display, selection) != None;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s SELECTION [TIMEOUT_MS]\n", argv[0]);
        return 2;
    }
    const long timeoutMs = argc == 3 ? ParseTimeout(argv[2]) : kDefaultTimeoutMs;
    if (timeoutMs < 0) {
        std::fprintf(stderr, "x_selection_wait: the time-out must be 0 to %ld milliseconds\n",
                     kMaxTimeoutMs);
        return 2;
    }
    auto display = tx::OpenXDisplay("");
    if (!display) {
        std::fprintf(stderr, "x_selection_wait: %s\n", display.message().c_str());
        return 2;
    }
    const Atom selection = XInternAtom(display->get(), argv[1], False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!IsOwned(display->get(), selection)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "x_selection_wait: %s has no owner after %ld ms\n", argv[1],
                         timeoutMs);
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
}
