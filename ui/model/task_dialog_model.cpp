#include "ui/model/task_dialog_model.h"

#include <array>

#include "foundation/ascii_text.h"
#include "foundation/config_keys.h"
#include "foundation/utf8_sequence.h"
#include "ui/model/text_cut.h"

namespace tx {
namespace {

constexpr const char* kWarningTitle = "Warning";
constexpr const char* kPrivacyLinkHint = "\n (Click the link to change the privacy setting.)";

size_t CharCount(std::string_view text) {
    size_t chars = 0;
    for (size_t pos = 0; pos < text.size(); ++chars) {
        pos += DecodeUtf8At(text, pos).length;
    }
    return chars;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool Contains(std::string_view lowerText, std::string_view lowerPart) {
    return lowerText.find(lowerPart) != std::string_view::npos;
}

MessageBox Warning(std::string text, BoxIcon icon = BoxIcon::None) {
    return MessageBox{std::move(text), kWarningTitle, icon, BoxButtons::Ok};
}

}  // namespace

std::string TaskDialogCaption(std::string_view productName) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) of " " + string at -O3.
    std::string caption(" ");
    caption.append(productName).append(" - Enter Task Information");
    return caption;
}

std::string LoggingTimeToText(std::string_view projectName) {
    return "Logging Time to - " + std::string(projectName);
}

std::string OkButtonText(const TaskDialogMode& mode) {
    return mode.mustStart() ? "Start" : "OK";
}

bool CancelEnabled(const TaskDialogMode& mode) {
    return !mode.mustStart();
}

std::vector<size_t> FilterTasks(const TaskList& tasks, std::string_view typed) {
    const std::string wanted = ToLowerAscii(typed);
    std::vector<size_t> shown;
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (Contains(ToLowerAscii(tasks[i].name), wanted)) {
            shown.push_back(i);
        }
    }
    return shown;
}

ReminderSettings ReadReminderSettings(const ConfigStore& config) {
    ReminderSettings settings;
    settings.allowChange =
        config.readYesNo(cfg::kTaskRemindAllowChange, cfg::kDefaultTaskRemindAllowChange);
    settings.on = config.readYesNo(cfg::kTaskRemindOn, cfg::kDefaultTaskRemindOnInTaskDialog);
    settings.interval =
        config.readNumber(cfg::kTaskRemindInterval, cfg::kDefaultTaskRemindIntervalInTaskDialog);
    if (settings.interval == 0) {
        settings.interval = cfg::kShownTaskRemindIntervalForZero;
    }
    return settings;
}

MessageBox InvalidTaskBox() {
    return Warning("You have to select a valid task from the list. ");
}

ConfirmCheck CheckConfirm(const TaskList& tasks, std::string_view typed, bool reminderOn,
                          int interval) {
    ConfirmCheck check;
    check.interval = interval;
    const std::string_view wanted = Trim(typed);
    for (size_t i = 0; i < tasks.size() && !check.taskIndex; ++i) {
        if (Trim(tasks[i].name) == wanted) {
            check.taskIndex = i;
        }
    }
    if (!check.taskIndex) {
        check.problem = InvalidTaskBox();
    } else if (interval > kMaxReminderMinutes && reminderOn) {
        check.taskIndex.reset();
        check.problem = Warning("The reminder interval cannot exceed " +
                                    std::to_string(kMaxReminderMinutes) + " minutes",
                                BoxIcon::Warning);
    } else if (interval > kMaxReminderMinutes) {
        check.interval = kResetReminderMinutes;
    }
    return check;
}

PrivacyView PrivacyViewOf(const ProjectSettings& settings) {
    PrivacyView view;
    const bool overridden = settings.managerOverride != 0;
    const bool privacy = settings.privacy != 0;
    if (overridden && privacy) {
        view.tooltip =
            " Privacy mode is ON.\n However the Manager has overriden your privacy control.\n "
            "Your logged time is viewable.";
    } else if (privacy) {
        view.tooltip =
            " Privacy mode is ON. \n Your activity is private and not viewable by others";
    } else {
        view.tooltip = " Privacy mode is OFF.\n Your logged time is viewable.";
    }
    view.tooltip += kPrivacyLinkHint;
    const bool on = PrivacyModeOn(settings);
    view.label = on ? "Privacy mode is ON" : "Privacy mode is OFF";
    view.icon = on ? kPrivacyOnIcon : kPrivacyOffIcon;
    return view;
}

std::optional<IntegrationBadge> IntegrationBadgeOf(std::string_view projectType) {
    struct Known {
        const char* type;
        int bitmap;
        const char* service;
    };
    static constexpr std::array<Known, 6> kKnown = {{{"basecamp", 180, "Basecamp"},
                                                     {"assembla", 181, "Assembla"},
                                                     {"unfuddle", 182, "Unfuddle"},
                                                     {"harvest", 233, "Harvest"},
                                                     {"freshbooks", 231, "Freshbooks"},
                                                     {"huddle", 232, "Huddle"}}};
    if (projectType == "native") {
        return std::nullopt;
    }
    for (const Known& known : kKnown) {
        if (projectType == known.type) {
            return IntegrationBadge{known.bitmap, std::string(" This project is integrated with ") +
                                                      known.service + ". "};
        }
    }
    return IntegrationBadge{};
}

MessageBox TaskListFailureBox(std::string_view projectType) {
    std::string text;
    if (projectType != "native") {
        text = "Cannot retrieve the task list from " + FirstLetterUpper(projectType) +
               ". \nThis might be due to the slowness on the third party site.\nPlease try again "
               "later.";
    } else {
        text =
            "Cannot retrieve the task list. This might be due to temporary issue on the "
            "server.\nPlease try again later.";
    }
    return MessageBox{text, "Error", BoxIcon::Warning, BoxButtons::Ok};
}

MessageBox TokenExpiredQuestion(std::string_view projectType) {
    const std::string type = UpperAscii(projectType);
    return MessageBox{
        "The access token associated with your " + type +
            " account has expired.\nDo you want to re-establish the access token with " + type +
            " so that you can fetch the updated task list? \n\n(If you choose YES, a browser "
            "window will be opened to let you authenticate with " +
            type +
            ". If you choose NO, you will see the previously fetched list without any update.)",
        kWarningTitle, BoxIcon::Warning, BoxButtons::YesNo};
}

std::optional<MessageBox> AddTaskProblem(std::string_view name) {
    const std::string_view trimmed = Trim(name);
    if (trimmed.empty()) {
        return Warning("Please enter task name.");
    }
    if (CharCount(trimmed) > kMaxTaskNameChars) {
        return Warning("Task name cannot be longer than 128 characters.");
    }
    return std::nullopt;
}

RecentMessageRows RecentMessageRowsFor(const std::vector<std::string>& messages,
                                       std::string_view search) {
    const std::string wanted = ToLowerAscii(search);
    RecentMessageRows rows;
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::string lower = ToLowerAscii(messages[i]);
        if (!Contains(lower, wanted)) {
            continue;
        }
        if (!rows.selected && !wanted.empty() && StartsWith(lower, wanted)) {
            rows.selected = rows.rows.size();
        }
        rows.messages.push_back(i);
        rows.rows.push_back(CutWithEllipsis(LineBreaksAsBlanks(messages[i]), kRecentMessageChars));
    }
    if (!rows.selected && !rows.rows.empty()) {
        rows.selected = 0;
    }
    return rows;
}

}  // namespace tx
