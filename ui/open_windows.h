#pragma once

namespace tx {

// Which of the session's windows exist, for the login dialog's trace.
class OpenWindows {
  public:
    virtual ~OpenWindows() = default;
    virtual bool taskDialogOpen() const = 0;
    virtual bool projectDialogOpen() const = 0;
};

}  // namespace tx
