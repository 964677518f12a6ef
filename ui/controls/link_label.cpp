#include "ui/controls/link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/controls/object_names.h"

namespace tx {

LinkLabel::LinkLabel(const QString& text, int pointSize, QWidget* parent) : QLabel(text, parent) {
    QFont font = this->font();
    font.setUnderline(true);
    font.setPointSize(pointSize);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 51, 204));
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::setLinkText(const QString& text) {
    setText(text);
    setAccessibleName(text);
}

LinkLabel* MakeLink(QWidget& parent, const QString& text, int id, const QString& tooltip,
                    int pointSize, std::function<void()> clicked) {
    auto* link = new LinkLabel(text, pointSize, &parent);
    NameControl(*link, id, text);
    if (!tooltip.isEmpty()) {
        link->setToolTip(tooltip);
    }
    QObject::connect(link, &LinkLabel::clicked, link, std::move(clicked));
    return link;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

}  // namespace tx
