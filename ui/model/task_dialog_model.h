#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session_ui.h"
#include "foundation/config_store.h"
#include "protocol/project_record.h"
#include "protocol/task_record.h"

namespace tx {

// The rules of the task dialog ("Enter Task Information"), its add-task dialog and its recent
// messages dialog, without the widgets.

// Bitmaps and icons of the task dialog, by resource number.
inline constexpr int kPrivacyOnIcon = 227;
inline constexpr int kPrivacyOffIcon = 229;
inline constexpr int kOtherIntegrationBadge = 184;
// The longest reminder interval the dialog accepts, and what a longer one becomes while the
// reminder is off.
inline constexpr int kMaxReminderMinutes = 60;
inline constexpr int kResetReminderMinutes = 30;
inline constexpr size_t kMaxTaskDetailsChars = 500;
inline constexpr size_t kMaxTaskNameChars = 128;
inline constexpr size_t kRecentMessageChars = 60;

// " <product> - Enter Task Information".
std::string TaskDialogCaption(std::string_view productName);
// "Logging Time to - <project>".
std::string LoggingTimeToText(std::string_view projectName);

// Where the session stands when the dialog opens.
struct TaskDialogMode {
    // No task has been confirmed since the project was chosen (the session starts with the next
    // confirmation).
    bool beforeLogging = false;
    bool appException = false;
    // The dialog must end in a confirmed task: OK reads "Start", Cancel is disabled and acts
    // as Switch Project.
    bool mustStart() const { return beforeLogging || appException; }
};

// "Start" when the dialog must end in a confirmed task, else "OK".
std::string OkButtonText(const TaskDialogMode& mode);
bool CancelEnabled(const TaskDialogMode& mode);

// The positions of the tasks whose lower-cased name contains the lower-cased `typed`; every task
// for an empty text.
std::vector<size_t> FilterTasks(const TaskList& tasks, std::string_view typed);

// The task reminder's keys as the dialog shows them.
struct ReminderSettings {
    // Off: the reminder controls are disabled.
    bool allowChange = true;
    bool on = true;
    int interval = 15;
    friend bool operator==(const ReminderSettings&, const ReminderSettings&) = default;
};
// `TaskRemind`/`AllowChange`, `On` and `Interval`; a stored interval of 0 counts as 30.
ReminderSettings ReadReminderSettings(const ConfigStore& config);

// "You have to select a valid task from the list. " (title "Warning").
MessageBox InvalidTaskBox();

// What OK found: the task to confirm and the interval to store, or the box to show (the dialog
// stays).
struct ConfirmCheck {
    std::optional<size_t> taskIndex;
    std::optional<MessageBox> problem;
    int interval = 0;
};
// In order: the trimmed `typed` must be a trimmed task name (exact case); with the reminder on,
// the interval must not exceed 60 minutes; with it off, a longer one becomes 30.
ConfirmCheck CheckConfirm(const TaskList& tasks, std::string_view typed, bool reminderOn,
                          int interval);

// The privacy link, its tooltip and the icon beside it.
struct PrivacyView {
    std::string label;
    std::string tooltip;
    int icon = kPrivacyOffIcon;
};
PrivacyView PrivacyViewOf(const ProjectSettings& settings);

// The badge of a project integrated with another service; none for "native" projects. The
// tooltip is empty for a service the client does not know.
struct IntegrationBadge {
    int bitmap = kOtherIntegrationBadge;
    std::string tooltip;
    friend bool operator==(const IntegrationBadge&, const IntegrationBadge&) = default;
};
std::optional<IntegrationBadge> IntegrationBadgeOf(std::string_view projectType);

// The box after a failed task list request (no application exception), by project type.
MessageBox TaskListFailureBox(std::string_view projectType);
// The question when the integrated service's access token has expired (Yes, No).
MessageBox TokenExpiredQuestion(std::string_view projectType);

// The add-task dialog's problem with `name` (trimmed), or none when it may be created.
std::optional<MessageBox> AddTaskProblem(std::string_view name);

// The recent messages list for `search`: the messages whose lower-cased text contains the
// lower-cased search text, each as one line cut at 60 characters; the first row that starts with
// the search text is selected, else the first row.
struct RecentMessageRows {
    // Positions in the messages, one per row.
    std::vector<size_t> messages;
    std::vector<std::string> rows;
    std::optional<size_t> selected;
};
RecentMessageRows RecentMessageRowsFor(const std::vector<std::string>& messages,
                                       std::string_view search);

}  // namespace tx
