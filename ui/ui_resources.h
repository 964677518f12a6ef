#pragma once

#include <QtGlobal>

// Registers the artwork of ui/resources/ui.qrc: the windows live in a static library, whose
// resources the linker may leave out unless something asks for them. Safe to call often.
inline void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}
