#include "ui/status/c_status_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/event_loop.h"
#include "ui/controls/object_names.h"
#include "ui/ui_context.h"
#include "ui/controls/ui_resources.h"
#include "ui/ui_timer_ids.h"

namespace tx {
namespace {

constexpr int kDialog = 239;
constexpr int kIcon = 1239;
constexpr int kTitle = 1131;
constexpr int kProjectCaption = 1169;
constexpr int kProject = 1158;
constexpr int kTaskCaption = 1170;
constexpr int kTask = 1160;
constexpr int kPrivacyCaption = 1171;
constexpr int kPrivacy = 1168;
constexpr int kHint = 1173;
constexpr int kPin = 1177;
constexpr int kHintPointSize = 8;
constexpr std::chrono::milliseconds kTick{1000};

QColor Colour(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

void Paint(QWidget& widget, const Rgb& rgb) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, Colour(rgb));
    widget.setPalette(palette);
}

}  // namespace

CStatusDialog::CStatusDialog(UiContext& context, QWidget& owner, std::function<void()> pinToggled)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint),
      context_(context),
      pinToggled_(std::move(pinToggled)) {
    EnsureUiResources();
    setObjectName(WindowName(kDialog));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colour(kStatusStripBackground));
    setPalette(palette);
    setAutoFillBackground(true);
    build();
}

CStatusDialog::~CStatusDialog() {
    stopTicking();
}

QLabel* CStatusDialog::addLabel(int id, const QString& text, bool bold) {
    auto* label = new QLabel(text, this);
    NameControl(*label, id, text);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void CStatusDialog::build() {
    icon_ = new QToolButton(this);
    NameControl(*icon_, kIcon, QStringLiteral("Status"));
    icon_->setIcon(QIcon(QStringLiteral(":/tx/status-strip.svg")));
    icon_->setIconSize(QSize(32, 32));
    icon_->setAutoRaise(true);
    icon_->setFocusPolicy(Qt::NoFocus);

    title_ = addLabel(kTitle, QString(), true);
    projectCaption_ = addLabel(kProjectCaption, QStringLiteral("Project"), false);
    project_ = addLabel(kProject, QString(), true);
    taskCaption_ = addLabel(kTaskCaption, QStringLiteral("Task"), false);
    task_ = addLabel(kTask, QString(), true);
    addLabel(kPrivacyCaption, QString(), false)->hide();
    addLabel(kPrivacy, QString(), false)->hide();
    hint_ = addLabel(kHint, QString(), false);
    QFont small = hint_->font();
    small.setPointSize(kHintPointSize);
    hint_->setFont(small);
    Paint(*hint_, kStatusHintText);

    pin_ = new QPushButton(QStringLiteral("Pin"), this);
    NameControl(*pin_, kPin, QStringLiteral("Pin"));
    pin_->hide();
    connect(pin_, &QPushButton::clicked, this, [this] {
        if (pinToggled_) {
            pinToggled_();
        }
    });

    auto* names = new QGridLayout;
    names->addWidget(projectCaption_, 0, 0);
    names->addWidget(project_, 0, 1);
    names->addWidget(taskCaption_, 1, 0);
    names->addWidget(task_, 1, 1);
    names->setColumnStretch(1, 1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addLayout(names);
    texts->addWidget(hint_);
    auto* row = new QHBoxLayout(this);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(pin_, 0, Qt::AlignTop);
}

void CStatusDialog::render(const StatusStripContent& content) {
    title_->setText(Q(content.title));
    project_->setText(Q(content.project));
    task_->setText(Q(content.task));
    hint_->setText(Q(content.hint));
    for (QLabel* label : {title_, projectCaption_, project_, taskCaption_, task_}) {
        Paint(*label, content.textColour);
    }
    adjustSize();
}

void CStatusDialog::setDisplaySeconds(int seconds) {
    seconds_ = seconds;
    countdown_.start(seconds);
    if (countdown_.running()) {
        ticking_ = true;
        context_.loop.startTimer(kStatusStripTimer, kTick, true, [this] { onTick(); });
    } else {
        stopTicking();
    }
}

void CStatusDialog::onTick() {
    if (countdown_.tick()) {
        stopTicking();
        close();
    }
}

void CStatusDialog::stopTicking() {
    if (ticking_) {
        ticking_ = false;
        context_.loop.stopTimer(kStatusStripTimer);
    }
}

void CStatusDialog::place(const std::optional<QRect>& timeWidget) {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    std::optional<Box> widget;
    if (timeWidget) {
        widget = Box{timeWidget->x(), timeWidget->y(), timeWidget->width(), timeWidget->height()};
    }
    const QSize size = sizeHint().expandedTo(this->size());
    const Spot spot = StatusStripSpot(Box{work.x(), work.y(), work.width(), work.height()},
                                      size.width(), size.height(), widget);
    move(spot.x, spot.y);
}

void CStatusDialog::closeEvent(QCloseEvent* event) {
    stopTicking();
    QWidget::closeEvent(event);
}

}  // namespace tx
