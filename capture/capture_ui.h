#pragma once

#include <string>

namespace tx {

// What the capture tests of the preferences show the user; the user interface implements it with
// windows, tests with scripted answers.
class CaptureUi {
  public:
    virtual ~CaptureUi() = default;
    // An information message box.
    virtual void showInformation(const std::string& title, const std::string& text) = 0;
    // A message box with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    // Opens a file with the desktop's default program.
    virtual void openFile(const std::string& path) = 0;
};

}  // namespace tx
