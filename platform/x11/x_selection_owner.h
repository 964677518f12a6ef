#pragma once

#include <memory>
#include <string>

namespace tx {

// Whether some X client owns a selection (a tray's "_NET_SYSTEM_TRAY_S0", say), asked on a
// connection of its own to $DISPLAY, opened at the first question and kept. Without a display
// nobody owns anything; the connection is tried again at the next question.
class XSelectionOwnerCheck {
  public:
    explicit XSelectionOwnerCheck(std::string selection);
    ~XSelectionOwnerCheck();
    XSelectionOwnerCheck(const XSelectionOwnerCheck&) = delete;
    XSelectionOwnerCheck& operator=(const XSelectionOwnerCheck&) = delete;

    bool owned();

  private:
    struct Connection;

    std::string selection_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace tx
