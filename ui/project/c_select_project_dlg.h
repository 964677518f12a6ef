#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

#include "engine/project_request_steps.h"
#include "ui/model/project_selection_model.h"
#include "ui/ui_context.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tx {

class CTray;
class LinkLabel;

// The project selection (dialog 129), a child window of the login dialog: the projects with
// their descriptions, the default project box and Refresh. OK makes the chosen project the
// project being edited and opens the task dialog. Cancel closes it; before logging has started
// and while an application exception is in force it reads "Exit" and logs out first.
class CSelectProjectDlg final : public QDialog {
    Q_OBJECT

  public:
    CSelectProjectDlg(UiContext& context, QWidget& owner);

    // Fetches the project list again; a code above 0 is the application exception to put in
    // force and report.
    void refreshWith(int code);

    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void fill();
    void updateCancel();
    ProjectSelectionSituation situation() const;
    void select();
    void refresh();
    void refreshed(bool ok, int found);
    void report(int code);
    void setBusy(bool busy);
    void logOut();

    UiContext& context_;
    // The application exception the next refresh reports; 0 for none.
    int code_ = 0;
    // The exception already reported, so that it is reported once.
    int reported_ = 0;
    bool closing_ = false;
    bool busy_ = false;
    std::optional<ProjectRequestSteps> requests_;
    QLabel* prompt_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* defaultBox_ = nullptr;
    LinkLabel* refresh_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the project selection as a child window of `owner`, centred on it, or brings the open
// one (kept in `slot`) to the front. A `code` above 0 is the application exception in force: the
// selection refreshes its list with it.
void OpenProjectDialog(UiContext& context, QWidget& owner, QPointer<CSelectProjectDlg>& slot,
                       int code);

}  // namespace tx
