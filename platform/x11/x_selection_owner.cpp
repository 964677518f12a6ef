#include "platform/x11/x_selection_owner.h"

#include "platform/x11/x_display.h"

namespace tx {

struct XSelectionOwnerCheck::Connection {
    XDisplayHandle display;
    Atom selection = 0;
};

XSelectionOwnerCheck::XSelectionOwnerCheck(std::string selection)
    : selection_(std::move(selection)) {}

XSelectionOwnerCheck::~XSelectionOwnerCheck() = default;

bool XSelectionOwnerCheck::owned() {
    if (!connection_) {
        Result<XDisplayHandle> display = OpenXDisplay("");
        if (!display) {
            return false;
        }
        auto opened = std::make_unique<Connection>();
        opened->display = std::move(display).value();
        opened->selection = XInternAtom(opened->display.get(), selection_.c_str(), False);
        connection_ = std::move(opened);
    }
    return XGetSelectionOwner(connection_->display.get(), connection_->selection) != 0;
}

}  // namespace tx
