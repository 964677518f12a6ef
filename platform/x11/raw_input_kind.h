#pragma once

#include <optional>
#include <span>

#include "platform/wheel_accumulator.h"

namespace tx {

// One raw event of the X input extension, decoded: its type (XI_RawKeyPress,
// XI_RawButtonPress, ...), its key code or button number, and the slave device that made it.
struct RawInputEvent {
    int type = 0;
    int detail = 0;
    int sourceId = 0;
};

// What a raw event counts as.
enum class RawInputKind {
    Ignored,     // not a press of a key or a button: releases, motion, button 0
    Keystroke,   // a key pressed
    Click,       // a mouse button pressed: left, middle, right and every other non-wheel button
    WheelNotch,  // one notch of the vertical (4, 5) or horizontal (6, 7) wheel; not a click
    Injected,    // a key or button pressed by software through an XTEST device; never counted
};

// Classifies `event`; `injectingDevices` are the ids of the XTEST devices.
RawInputKind ClassifyRawInput(const RawInputEvent& event, std::span<const int> injectingDevices);

// One wheel notch: which wheel turned, and how far (WheelAccumulator::kNotch, positive up or
// right).
struct WheelMovement {
    WheelAxis axis = WheelAxis::Vertical;
    int delta = 0;
    friend bool operator==(const WheelMovement&, const WheelMovement&) = default;
};

// The notch that wheel button `button` stands for; nothing for the other buttons.
std::optional<WheelMovement> WheelMovementOfButton(int button);

}  // namespace tx
