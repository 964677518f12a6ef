#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tx {

// The background of the dialogs, RGB 221, 242, 255.
inline QColor DialogBackground() {
    return QColor(221, 242, 255);
}

inline void PaintDialogBackground(QWidget& dialog) {
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, DialogBackground());
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

// Edits and lists on a white ground.
inline void PaintWhite(QWidget& control) {
    QPalette palette = control.palette();
    palette.setColor(QPalette::Base, Qt::white);
    control.setPalette(palette);
}

}  // namespace tx
