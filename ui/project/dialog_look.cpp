#include "ui/project/dialog_look.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>

#include "ui/controls/object_names.h"

// The artwork is built into the windows' static library, whose resources register only when
// asked to.
static void RegisterArtwork() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    (void)registered;
}

namespace tx {
namespace {

// Follows a focused link on Enter or Space.
class LinkKeys final : public QObject {
  public:
    LinkKeys(QLabel& link, std::function<void()> clicked)
        : QObject(&link), clicked_(std::move(clicked)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                clicked_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> clicked_;
};

}  // namespace

void PaintDialogBackground(QWidget& dialog) {
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(221, 242, 255));
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

QLabel* MakeLink(QWidget& parent, const QString& text, int id, const QString& tooltip,
                 int pointSize, std::function<void()> clicked) {
    auto* link = new QLabel(&parent);
    SetLinkText(*link, text);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::StrongFocus);
    QFont font = link->font();
    font.setPointSize(pointSize);
    link->setFont(font);
    if (!tooltip.isEmpty()) {
        link->setToolTip(tooltip);
    }
    NameControl(*link, id, text);
    QObject::connect(link, &QLabel::linkActivated, link, [clicked](const QString&) { clicked(); });
    link->installEventFilter(new LinkKeys(*link, std::move(clicked)));
    return link;
}

void SetLinkText(QLabel& link, const QString& text) {
    link.setText(QStringLiteral("<a href=\"#\" style=\"color:#0033cc; "
                                "text-decoration:underline\">%1</a>")
                     .arg(text.toHtmlEscaped()));
    link.setAccessibleName(text);
}

QPixmap ArtPixmap(const QString& resource, int size) {
    return ArtIcon(resource).pixmap(size, size);
}

QIcon ArtIcon(const QString& resource) {
    RegisterArtwork();
    return QIcon(resource);
}

}  // namespace tx
