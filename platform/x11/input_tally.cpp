#include "platform/x11/input_tally.h"

namespace tx {

RawInputKind InputTally::handle(const RawInputEvent& event) {
    const RawInputKind kind = ClassifyRawInput(event, injecting_);
    switch (kind) {
        case RawInputKind::Keystroke:
            keystrokes_.fetch_add(1);
            break;
        case RawInputKind::Click:
            clicks_.fetch_add(1);
            break;
        case RawInputKind::Injected:
            injected_.fetch_add(1);
            break;
        case RawInputKind::WheelNotch:
        case RawInputKind::Ignored:
            break;
    }
    return kind;
}

void InputTally::setInjectingDevices(std::vector<int> ids) {
    injecting_ = std::move(ids);
    injectingCount_.store(static_cast<int>(injecting_.size()));
}

void InputTally::discard() {
    keystrokes_.store(0);
    clicks_.store(0);
}

}  // namespace tx
