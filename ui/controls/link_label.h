#pragma once

#include <QLabel>

namespace tx {

// A label drawn as a link: underlined, RGB 0, 51, 204, the hand cursor, focusable; a click inside
// it, Enter or Space while it has the focus emit clicked().
class LinkLabel final : public QLabel {
    Q_OBJECT

  public:
    LinkLabel(const QString& text, int pointSize, QWidget* parent);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tx
