#include "ui/reminders/idle_check_window.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/event_loop.h"
#include "ui/controls/object_names.h"

namespace tx {
namespace {

constexpr int kIdleCheckDialog = 252;
constexpr const char* kRequest =
    "Your manager requested you to confirm that you are in front of your computer working. "
    "Please enter the text in the following field and click on the button.";

QString StatusColour(IdleCheckStatusStyle style) {
    return style == IdleCheckStatusStyle::Waiting ? QStringLiteral("rgb(86, 174, 20)")
                                                  : QStringLiteral("rgb(255, 0, 0)");
}

}  // namespace

IdleCheckWindow::IdleCheckWindow(EventLoop& loop, std::function<QWidget*()> owner,
                                 std::function<void(const std::string& typed)> confirm)
    : loop_(loop), owner_(std::move(owner)), confirm_(std::move(confirm)) {}

IdleCheckWindow::~IdleCheckWindow() {
    close();
}

void IdleCheckWindow::open(const IdleCheckWindowContent& content) {
    close();
    // Owned by the owner window (the login dialog, which lives for the whole process).
    auto* window = new QDialog(owner_(), Qt::Window | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(WindowName(kIdleCheckDialog));
    window->setWindowTitle(Q(content.title));
    auto* layout = new QVBoxLayout(window);
    auto* request = new QLabel(Q(content.message.empty() ? kRequest : content.message), window);
    request->setWordWrap(true);
    request->setObjectName(ControlName(1194));
    auto* code = new QLabel(Q(content.code), window);
    NameControl(*code, 1195, QStringLiteral("Code"));
    code->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: rgb(63, 82, 156);"));
    auto* typed = new QLineEdit(window);
    NameControl(*typed, 1087, QStringLiteral("The code"));
    code->setVisible(content.captcha);
    typed->setVisible(content.captcha);
    auto* status = new QLabel(QStringLiteral("Waiting for response"), window);
    status->setObjectName(ControlName(1196));
    auto* online = new QPushButton(QStringLiteral("I am online"), window);
    NameControl(*online, 1, QStringLiteral("I am online"));
    online->setDefault(true);
    for (QWidget* control : {static_cast<QWidget*>(request), static_cast<QWidget*>(code),
                             static_cast<QWidget*>(typed), static_cast<QWidget*>(status),
                             static_cast<QWidget*>(online)}) {
        layout->addWidget(control);
    }
    QObject::connect(online, &QPushButton::clicked, window, [this, typed] {
        const std::string text = S(typed->text());
        loop_.post([this, text] { confirm_(text); });
    });
    window_ = window;
    status_ = status;
    typed_ = typed;
    showStatus(IdleCheckStatusStyle::Waiting, "Waiting for response");
    window->show();
    bringToFront();
}

void IdleCheckWindow::bringToFront() {
    if (window_) {
        window_->raise();
        window_->activateWindow();
        if (typed_ && typed_->isVisible()) {
            typed_->setFocus();
        }
    }
}

void IdleCheckWindow::showStatus(IdleCheckStatusStyle style, const std::string& text) {
    if (!status_) {
        return;
    }
    status_->setText(Q(text));
    status_->setStyleSheet(
        QStringLiteral("color: %1;%2")
            .arg(StatusColour(style),
                 style == IdleCheckStatusStyle::Suspended ? QStringLiteral(" font-weight: bold;")
                                                          : QString()));
}

void IdleCheckWindow::showWarning(const std::string& caption, const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, Q(caption), Q(text), QMessageBox::Ok,
                                window_ ? window_.data() : owner_());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void IdleCheckWindow::askYesNo(const std::string& caption, const std::string& text,
                               std::function<void(bool yes)> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, Q(caption), Q(text),
                                QMessageBox::Yes | QMessageBox::No,
                                window_ ? window_.data() : owner_());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [this, answer = std::move(answer)](int result) {
                         const bool yes = result == QMessageBox::Yes;
                         if (answer) {
                             loop_.post([answer, yes] { answer(yes); });
                         }
                     });
    box->open();
}

void IdleCheckWindow::close() {
    if (window_) {
        window_->close();
    }
}

}  // namespace tx
