#pragma once

#include <QLabel>
#include <functional>

namespace tx {

// A label drawn as a link: underlined, RGB 0, 51, 204, the hand cursor, focusable; a click inside
// it, Enter or Space while it has the focus Q_EMIT clicked().
class LinkLabel final : public QLabel {
    Q_OBJECT

  public:
    LinkLabel(const QString& text, int pointSize, QWidget* parent);

    // A new text, which is also the link's accessible name.
    void setLinkText(const QString& text);

  Q_SIGNALS:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A link named after control `id` with `tooltip` (none when empty); `clicked` runs, in the
// link's context, each time it is followed.
LinkLabel* MakeLink(QWidget& parent, const QString& text, int id, const QString& tooltip,
                    int pointSize, std::function<void()> clicked);

}  // namespace tx
