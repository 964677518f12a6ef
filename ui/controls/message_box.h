#pragma once

#include <functional>

#include "engine/session_ui.h"

class QMessageBox;
class QWidget;

namespace tx {

class EventLoop;

// Shows `box` window-modal over `parent` without a nested loop; the button chosen reaches
// `onAnswer` once, as a step on `loop` (closing the box counts as its OK or No). The box is
// deleted once closed; the pointer returned is for tests and lives until then.
QMessageBox* OpenMessageBox(QWidget* parent, const MessageBox& box, EventLoop& loop,
                            std::function<void(BoxAnswer)> onAnswer);

}  // namespace tx
