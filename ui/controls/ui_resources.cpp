#include "ui/controls/ui_resources.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE names a function of the global namespace.
static void RegisterUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace tx {

void EnsureUiResources() {
    static std::once_flag registered;
    std::call_once(registered, RegisterUiResources);
}

QIcon ArtIcon(const QString& resource) {
    EnsureUiResources();
    return QIcon(resource);
}

QPixmap ArtPixmap(const QString& resource, int size) {
    return ArtIcon(resource).pixmap(size, size);
}

}  // namespace tx
