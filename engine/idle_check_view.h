#pragma once

#include <functional>
#include <string>

namespace tx {

// What the idle check window shows when it opens.
struct IdleCheckWindowContent {
    std::string title;    // "<product> - Attention"
    std::string message;  // the request to confirm presence
    std::string code;     // five characters in upper case
    bool captcha = true;  // false: the code and the input field are hidden
};

// How the window's status line looks.
enum class IdleCheckStatusStyle {
    Waiting,    // green, blinking
    CountDown,  // red
    Suspended,  // bold red
};

// The idle check window as the user sees it; the Qt dialog and the console implement it. Every
// call comes from the event loop's thread.
class IdleCheckView {
  public:
    virtual ~IdleCheckView() = default;
    // Creates the window with `content`.
    virtual void open(const IdleCheckWindowContent& content) = 0;
    // The open window comes to the front and takes the keyboard focus.
    virtual void bringToFront() = 0;
    virtual void showStatus(IdleCheckStatusStyle style, const std::string& text) = 0;
    // A message box with a warning icon; the window stays open.
    virtual void showWarning(const std::string& caption, const std::string& text) = 0;
    // A question with Yes and No; `answer` runs on the loop once the user has answered.
    virtual void askYesNo(const std::string& caption, const std::string& text,
                          std::function<void(bool yes)> answer) = 0;
    virtual void close() = 0;
};

}  // namespace tx
