#include "ui/project/c_recent_msg_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "foundation/client_startup.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/link_label.h"
#include "ui/controls/object_names.h"
#include "ui/controls/ui_resources.h"
#include "ui/model/message_history.h"

namespace tx {
namespace {

constexpr int kDialogId = 183;
constexpr int kMaxSearchChars = 64;

}  // namespace

CRecentMsgDlg::CRecentMsgDlg(UiContext& context, QWidget& owner, const std::string& projectId,
                             std::function<void(const std::string&)> chosen)
    : QDialog(&owner), chosen_(std::move(chosen)) {
    setObjectName(WindowName(kDialogId));
    setWindowTitle(QStringLiteral("Recent Activity Messages"));
    setWindowModality(Qt::WindowModal);
    PaintDialogBackground(*this);
    MessageHistory history(context.state.folders.paths.messageHistoryFile, *context.state.logs);
    (void)history.load();
    messages_ = history.read(projectId);

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout();
    search_ = new QLineEdit(this);
    search_->setMaxLength(kMaxSearchChars);
    search_->setPlaceholderText(QStringLiteral("Enter text to search"));
    NameControl(*search_, 1087, search_->placeholderText());
    auto* clear = new QToolButton(this);
    clear->setIcon(ArtIcon(QStringLiteral(":/tx/clear-filter.svg")));
    clear->setToolTip(QStringLiteral("Clear the search"));
    NameControl(*clear, 1239, clear->toolTip());
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(clear);
    layout->addLayout(searchRow);
    list_ = new QListWidget(this);
    NameControl(*list_, 1093, QStringLiteral("Recent messages"));
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    NameControl(*ok, 1, ok->text());
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    NameControl(*cancel, 2, cancel->text());
    layout->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, [this] { showRows(); });
    connect(clear, &QToolButton::clicked, this, [this] { search_->clear(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    connect(ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    showRows();
}

void CRecentMsgDlg::showRows() {
    rows_ = RecentMessageRowsFor(messages_, S(search_->text()));
    list_->clear();
    for (const std::string& row : rows_.rows) {
        list_->addItem(Q(row));
    }
    if (rows_.selected) {
        list_->setCurrentRow(static_cast<int>(*rows_.selected));
    }
}

void CRecentMsgDlg::choose() {
    const int row = list_->currentRow();
    if (row >= 0 && static_cast<size_t>(row) < rows_.messages.size() && chosen_) {
        chosen_(messages_[rows_.messages[static_cast<size_t>(row)]]);
    }
    accept();
}

}  // namespace tx
