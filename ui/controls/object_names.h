#pragma once

#include <QString>
#include <QWidget>

namespace tx {

// Windows and controls are named after their resource numbers, so that tests and screen readers
// find them: "dlg102" for dialog 102, "id1031" for control 1031 (unique within its window).
inline QString WindowName(int resource) {
    return QStringLiteral("dlg%1").arg(resource);
}
inline QString ControlName(int id) {
    return QStringLiteral("id%1").arg(id);
}

// Names `control` after its id and gives it an accessible name (its label or tooltip).
inline void NameControl(QWidget& control, int id, const QString& accessibleName) {
    control.setObjectName(ControlName(id));
    if (!accessibleName.trimmed().isEmpty()) {
        control.setAccessibleName(accessibleName.trimmed());
    }
}

// Text of the program (UTF-8) for Qt, and back.
inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string S(const QString& text) {
    return text.toStdString();
}

}  // namespace tx
