#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "engine/idle_check_view.h"

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace tx {

class EventLoop;

// The idle check window (dialog 252): the request to confirm presence, the code to type, the
// status line and "I am online". The window exists from open() to close(); its OK hands the
// typed text to `confirm` on the loop.
class IdleCheckWindow final : public IdleCheckView {
  public:
    IdleCheckWindow(EventLoop& loop, std::function<QWidget*()> owner,
                    std::function<void(const std::string& typed)> confirm);
    ~IdleCheckWindow() override;
    IdleCheckWindow(const IdleCheckWindow&) = delete;
    IdleCheckWindow& operator=(const IdleCheckWindow&) = delete;

    void open(const IdleCheckWindowContent& content) override;
    void bringToFront() override;
    void showStatus(IdleCheckStatusStyle style, const std::string& text) override;
    void showWarning(const std::string& caption, const std::string& text) override;
    void askYesNo(const std::string& caption, const std::string& text,
                  std::function<void(bool yes)> answer) override;
    void close() override;

    QDialog* window() const { return window_; }

  private:
    EventLoop& loop_;
    std::function<QWidget*()> owner_;
    std::function<void(const std::string&)> confirm_;
    QPointer<QDialog> window_;
    QPointer<QLabel> status_;
    QPointer<QLineEdit> typed_;
};

}  // namespace tx
