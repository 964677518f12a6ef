#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace tx {

struct UiContext;

// The suspend confirmation (dialog 209): asks before logging is suspended and offers a reminder
// to resume after one of the reminder choices. Modeless, above other windows; OK keeps the
// choice in the configuration and suspends the session through the loop.
class CSuspendRemind final : public QDialog {
    Q_OBJECT

  public:
    CSuspendRemind(UiContext& context, QWidget& owner);

  private:
    void build();
    void confirm();

    UiContext& context_;
    QCheckBox* remind_ = nullptr;
    QComboBox* minutes_ = nullptr;
};

}  // namespace tx
