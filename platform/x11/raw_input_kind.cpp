#include "platform/x11/raw_input_kind.h"

#include <algorithm>

#include "platform/x11/xlib.h"

namespace tx {
namespace {

// X numbers the wheel's notches as buttons: 4 up, 5 down, 6 left, 7 right.
constexpr int kFirstWheelButton = 4;
constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr int kWheelLeft = 6;
constexpr int kWheelRight = 7;
constexpr int kLastWheelButton = 7;

RawInputKind ButtonKind(int button) {
    if (button <= 0) {
        return RawInputKind::Ignored;
    }
    if (button >= kFirstWheelButton && button <= kLastWheelButton) {
        return RawInputKind::WheelNotch;
    }
    return RawInputKind::Click;
}

}  // namespace

RawInputKind ClassifyRawInput(const RawInputEvent& event, std::span<const int> injectingDevices) {
    RawInputKind kind = RawInputKind::Ignored;
    if (event.type == XI_RawKeyPress) {
        kind = RawInputKind::Keystroke;
    } else if (event.type == XI_RawButtonPress) {
        kind = ButtonKind(event.detail);
    }
    if (kind != RawInputKind::Ignored &&
        std::ranges::find(injectingDevices, event.sourceId) != injectingDevices.end()) {
        return RawInputKind::Injected;
    }
    return kind;
}

std::optional<WheelMovement> WheelMovementOfButton(int button) {
    constexpr int kNotch = WheelAccumulator::kNotch;
    switch (button) {
        case kWheelUp:
            return WheelMovement{WheelAxis::Vertical, kNotch};
        case kWheelDown:
            return WheelMovement{WheelAxis::Vertical, -kNotch};
        case kWheelLeft:
            return WheelMovement{WheelAxis::Horizontal, -kNotch};
        case kWheelRight:
            return WheelMovement{WheelAxis::Horizontal, kNotch};
        default:
            return std::nullopt;
    }
}

}  // namespace tx
