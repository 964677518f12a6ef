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

}  // namespace tx
