#pragma once

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

namespace tx {

// The common look of the project and task dialogs.

// The dialogs' background colour, RGB 221, 242, 255.
void PaintDialogBackground(QWidget& dialog);

// A link: underlined RGB 0, 51, 204 at `pointSize`, the hand cursor, focusable (Enter or Space
// follows it), named after `id` with its text as accessible name; `clicked` runs when followed.
QLabel* MakeLink(QWidget& parent, const QString& text, int id, const QString& tooltip,
                 int pointSize, std::function<void()> clicked);

// Changes the text of a link made by MakeLink (its accessible name too).
void SetLinkText(QLabel& link, const QString& text);

// One of the project's SVG pictures (":/tx/...") drawn at `size` × `size` pixels.
QPixmap ArtPixmap(const QString& resource, int size);
// The same as an icon.
QIcon ArtIcon(const QString& resource);

}  // namespace tx
