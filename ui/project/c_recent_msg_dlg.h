#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ui/model/task_dialog_model.h"
#include "ui/ui_context.h"

class QLineEdit;
class QListWidget;

namespace tx {

// The recent messages dialog (183, "Recent Activity Messages"): the task details the user kept
// for the project, searchable. Window-modal over the task dialog; OK or a double-click hands
// the full text of the selected message to `chosen`.
class CRecentMsgDlg final : public QDialog {
    Q_OBJECT

  public:
    CRecentMsgDlg(UiContext& context, QWidget& owner, const std::string& projectId,
                  std::function<void(const std::string& text)> chosen);

  private:
    void showRows();
    void choose();

    std::vector<std::string> messages_;
    RecentMessageRows rows_;
    std::function<void(const std::string&)> chosen_;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace tx
