#include "ui/reminders/c_suspend_remind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/client_assembly.h"
#include "engine/event_loop.h"
#include "foundation/client_startup.h"
#include "foundation/config_keys.h"
#include "ui/controls/object_names.h"
#include "ui/model/suspend_reminder_choices.h"
#include "ui/model/tray_session.h"
#include "ui/ui_context.h"
#include "ui/controls/ui_resources.h"

namespace tx {
namespace {

constexpr int kDialog = 209;
constexpr int kQuestion = 1110;
constexpr int kRemind = 1113;
constexpr int kMinutes = 1020;
constexpr int kMinutesLabel = 1112;
constexpr int kOk = 1;
constexpr int kCancel = 2;

}  // namespace

CSuspendRemind::CSuspendRemind(UiContext& context, QWidget& owner)
    : QDialog(&owner, Qt::Dialog | Qt::WindowStaysOnTopHint), context_(context) {
    EnsureUiResources();
    setObjectName(WindowName(kDialog));
    setWindowTitle(QStringLiteral("Confirmation"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(221, 242, 255));
    setPalette(palette);
    setAutoFillBackground(true);
    build();
}

void CSuspendRemind::build() {
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/tx/suspend-question.svg")).pixmap(32, 32));
    auto* question = new QLabel(QStringLiteral("Are you sure to suspend logging time?"), this);
    NameControl(*question, kQuestion, question->text());
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);

    remind_ = new QCheckBox(QStringLiteral("Remind me to resume in"), this);
    NameControl(*remind_, kRemind, remind_->text());
    minutes_ = new QComboBox(this);
    NameControl(*minutes_, kMinutes, QStringLiteral("Reminder minutes"));
    for (const int choice : kSuspendReminderChoices) {
        minutes_->addItem(QString::number(choice));
    }
    auto* minutesLabel = new QLabel(QStringLiteral("minutes"), this);
    NameControl(*minutesLabel, kMinutesLabel, minutesLabel->text());

    const ConfigStore& config = *context_.state.config;
    const SuspendDialogOpening opens = SuspendDialogOpens(
        config.readYesNo(cfg::kSuspendRemindOn, cfg::kDefaultSuspendRemindOnInSuspendDialog),
        config.readNumber(cfg::kSuspendRemindInterval,
                          cfg::kDefaultSuspendRemindIntervalInSuspendDialog));
    remind_->setChecked(opens.remind);
    minutes_->setCurrentIndex(static_cast<int>(opens.choice));
    minutes_->setEnabled(opens.remind);
    connect(remind_, &QCheckBox::toggled, minutes_, &QComboBox::setEnabled);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    NameControl(*ok, kOk, ok->text());
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    NameControl(*cancel, kCancel, cancel->text());
    connect(ok, &QPushButton::clicked, this, &CSuspendRemind::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* reminder = new QHBoxLayout;
    reminder->addWidget(remind_);
    reminder->addWidget(minutes_);
    reminder->addWidget(minutesLabel);
    reminder->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(question);
    texts->addLayout(reminder);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void CSuspendRemind::confirm() {
    const bool remind = remind_->isChecked();
    const int minutes =
        SuspendReminderMinutes(remind, static_cast<size_t>(std::max(0, minutes_->currentIndex())));
    ConfigStore& config = *context_.state.config;
    config.writeYesNo(cfg::kSuspendRemindOn, remind);
    config.writeNumber(cfg::kSuspendRemindInterval, minutes);
    (void)config.save();
    ClientAssembly& client = context_.client;
    context_.loop.post([&client, minutes] { SuspendSession(client, minutes); });
    close();
}

}  // namespace tx
