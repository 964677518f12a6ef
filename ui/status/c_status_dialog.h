#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/model/status_strip_model.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace tx {

struct UiContext;

// The status strip (dialog 239): a small borderless window in the work area's bottom-right
// corner (or by the time widget) that tells what the client is doing, shown without taking the
// focus and closed after its display seconds. Its 1 s tick runs on the session's loop.
class CStatusDialog final : public QWidget {
    Q_OBJECT

  public:
    // `pinToggled` runs when the (hidden) pin button is clicked.
    CStatusDialog(UiContext& context, QWidget& owner, std::function<void()> pinToggled);
    ~CStatusDialog() override;

    void render(const StatusStripContent& content);
    // 0 keeps the strip until it is closed; otherwise it closes on the tick after `seconds` ticks.
    void setDisplaySeconds(int seconds);
    int displaySeconds() const { return seconds_; }
    // Moves the strip to its place in the work area of the screen it is on.
    void place(const std::optional<QRect>& timeWidget);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void onTick();
    void stopTicking();
    QLabel* addLabel(int id, const QString& text, bool bold);

    UiContext& context_;
    std::function<void()> pinToggled_;
    StatusStripCountdown countdown_;
    int seconds_ = 0;
    bool ticking_ = false;
    QToolButton* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* projectCaption_ = nullptr;
    QLabel* project_ = nullptr;
    QLabel* taskCaption_ = nullptr;
    QLabel* task_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* pin_ = nullptr;
};

}  // namespace tx
