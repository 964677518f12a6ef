#include "protocol/project_messages.h"

namespace tx {
namespace {

std::string CodeAndRetry(std::string_view reason) {
    return "\nCode: " + std::string(reason) + "\n\nPlease try again later.";
}

std::string_view TaskCreationReasonText(std::string_view reason) {
    struct Entry {
        std::string_view reason;
        std::string_view text;
    };
    static constexpr Entry kReasons[] = {
        {"400001", "\n\nReason: \nEmpty task name."},
        {"400005", "\n\nReason: \nOperation failed when creating task or assigning user to task."},
        {"400008", "\n\nReason: \nYou do not have permission to create task in the project."},
        {"400009", "\n\nReason: \nThe task you are trying to create already exists."},
    };
    for (const Entry& entry : kReasons) {
        if (entry.reason == reason) {
            return entry.text;
        }
    }
    return {};
}

}  // namespace

std::string ProjectListRefusedText(std::string_view reason) {
    return "Cannot retrieve the project list." + CodeAndRetry(reason);
}

std::string TaskListRefusedText(std::string_view reason) {
    std::string text = "Cannot retrieve the task list.";
    if (reason == "400007") {
        text +=
            "\n\nReason: \nError communicating with the third-party server.\nPlease check your "
            "configuration.";
    }
    return text + CodeAndRetry(reason);
}

std::string TaskCreationRefusedText(std::string_view reason) {
    return "Cannot create task." + std::string(TaskCreationReasonText(reason)) +
           CodeAndRetry(reason);
}

std::string ReplacedCurrentTaskText(std::string_view taskName) {
    return "Your previously selected task has been deleted. \nYour selected task is now set to "
           "\n\n\"" +
           std::string(taskName) + "\" \n\nYou can change it as you wish.";
}

std::optional<ProjectWarning> ReplacedCurrentTaskWarning(const TaskListReplaced& replaced) {
    if (!replaced.newCurrentTaskName) {
        return std::nullopt;
    }
    return ProjectWarning{ReplacedCurrentTaskText(*replaced.newCurrentTaskName),
                          project_text::kWarningTitle};
}

}  // namespace tx
