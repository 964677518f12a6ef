#pragma once

#include <string>

#include "protocol/task_record.h"

namespace tx {

// The per-project values that the task list and screen record replies set. A new record holds
// the values a reply that names none of them would give.
struct ProjectSettings {
    // `canaddtask`: the user may add tasks.
    bool canAddTasks = false;
    // `enable_screenshot_capture`: no means the project's slots use the no-screen images.
    bool screenshotCapture = true;
    // `need_blur_image`: blur every screenshot of the project.
    bool blur = false;
    // `blur_index`: blur strength.
    int blurIndex = 5;
    // First digit of `privacy_options`: 1 when the manager has overridden the privacy setting.
    int managerOverride = 0;
    // Second digit of `privacy_options`: 1 when the user's privacy mode is on.
    int privacy = 0;
    // `allow_discard_time`: the user may discard a slot.
    bool discardTime = true;
    // `allow_add_offline`: the user may add offline time.
    bool offlineTime = false;
    // `num_screenshots`: screenshots per slot.
    int screenshotsPerSlot = 0;

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

// One project of the project list.
struct ProjectRecord {
    // Sent as `projectid`.
    std::string id;
    // "native", or the integrated service ("basecamp", "harvest", ...); kept as received.
    std::string type;
    std::string name;
    std::string description;
    // Yes for the projects of `project`, no for those of `project_now_allowed`.
    bool active = false;
    ProjectSettings settings;
    TaskList tasks;

    friend bool operator==(const ProjectRecord&, const ProjectRecord&) = default;
};

// Privacy mode is on when the manager has not overridden it and the user's privacy flag is set.
bool PrivacyModeOn(const ProjectSettings& settings);

}  // namespace tx
