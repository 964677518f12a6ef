#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/project_record.h"
#include "protocol/task_record.h"

namespace tx {

// What a slot's record is built from, bound when the slot's screenshot was taken. A record is
// built from these values alone, never from whatever slot is current when it is built.
struct SlotValues {
    // The slot's time stamp on the server-synchronised clock, whole seconds.
    int64_t logTime = 0;
    std::string screenshotPath;
    std::string thumbnailPath;
    std::string webcamPath;
    bool screensaver = false;
    // The foreground application's name; may be empty.
    std::string foregroundTitle;
    ProjectRecord project;
    // None when no task was chosen.
    std::optional<TaskRecord> task;
};

}  // namespace tx
