#include "ui/controls/message_box.h"

#include <QMessageBox>

#include "engine/event_loop.h"
#include "ui/controls/object_names.h"

namespace tx {
namespace {

QMessageBox::Icon IconOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Error:
            return QMessageBox::Critical;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

BoxAnswer AnswerOf(const MessageBox& box, int result) {
    if (box.buttons == BoxButtons::Ok) {
        return BoxAnswer::Ok;
    }
    return result == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace

QMessageBox* OpenMessageBox(QWidget* parent, const MessageBox& box, EventLoop& loop,
                            std::function<void(BoxAnswer)> onAnswer) {
    const QMessageBox::StandardButtons buttons =
        box.buttons == BoxButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No;
    auto* shown = new QMessageBox(IconOf(box.icon), Q(box.caption), Q(box.text), buttons, parent);
    shown->setObjectName(QStringLiteral("messageBox"));
    shown->setAttribute(Qt::WA_DeleteOnClose);
    if (box.buttons == BoxButtons::YesNo) {
        shown->setEscapeButton(QMessageBox::No);
    }
    QObject::connect(shown, &QMessageBox::finished, shown,
                     [&loop, box, onAnswer = std::move(onAnswer)](int result) {
                         if (onAnswer) {
                             const BoxAnswer answer = AnswerOf(box, result);
                             loop.post([onAnswer, answer] { onAnswer(answer); });
                         }
                     });
    shown->open();
    return shown;
}

}  // namespace tx
