#pragma once

#include <string>
#include <vector>

#include "engine/login_dialog_view.h"

namespace tx::test {

// Keeps every change of the login dialog as a line ("disable", "wait", "arrow", "hide",
// "enable", "focus") in `calls`, which may be the session UI recorder's, so one list shows the
// order of both.
class RecordingLoginDialog final : public LoginDialogView {
  public:
    explicit RecordingLoginDialog(std::vector<std::string>& calls) : calls_(calls) {}

    void setControlsEnabled(bool enabled) override {
        calls_.push_back(enabled ? "enable" : "disable");
    }
    void setWaitCursor(bool on) override { calls_.push_back(on ? "wait" : "arrow"); }
    void hideDialog() override { calls_.push_back("hide"); }
    void focusUserName() override { calls_.push_back("focus"); }
    bool taskDialogExists() const override { return taskDialog; }
    bool projectDialogExists() const override { return projectDialog; }

    bool taskDialog = false;
    bool projectDialog = true;

  private:
    std::vector<std::string>& calls_;
};

}  // namespace tx::test
