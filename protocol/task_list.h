#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"
#include "protocol/task_record.h"

namespace tx {

// The ids of an `activity_always_active` field: every piece before a ";" (a ";" is added at the
// end); none for an empty field.
std::vector<std::string> ParseTaskIds(std::string_view alwaysActive);

// The tasks of an `activity` field: ";"-separated items id ":" name, read until the first empty
// item. An item without ":" has an empty id and is all name. Names are form-value decoded, then
// list-field unescaped; a task is always-active when its id is one of `alwaysActiveIds`. The list
// may come out empty (the default task is not added here).
TaskList ParseTaskList(std::string_view activity, const std::vector<std::string>& alwaysActiveIds,
                       const TextCodec& codec);

}  // namespace tx
