#include "ui/model/tray_menu_model.h"

#include <algorithm>
#include <iterator>

namespace tx {
namespace {

using Kind = TrayMenuRow::Kind;

TrayMenuRow Command(int id, std::string text, bool enabled = true) {
    return TrayMenuRow{Kind::Command, id, std::move(text), enabled, false, {}};
}

TrayMenuRow Separator() {
    return TrayMenuRow{Kind::Separator, 0, "", true, false, {}};
}

TrayMenuRow ProjectMenu(const TrayMenuInputs& in) {
    TrayMenuRow menu{Kind::SubMenu, tray_cmd::kProjectMenu, "Project <>", !in.suspended, false, {}};
    for (size_t at = 0; at < in.projects.size(); ++at) {
        TrayMenuRow entry = Command(tray_cmd::kFirstProject + static_cast<int>(at),
                                    TrayProjectEntryText(in.projects[at]));
        entry.checked = in.currentProject == at;
        if (entry.checked) {
            menu.text = "Project: " + entry.text;
        }
        menu.rows.push_back(std::move(entry));
    }
    return menu;
}

std::string TimeLoggedText(const TrayMenuInputs& in) {
    if (in.timeWidgetOn) {
        return "Show Time Widget";
    }
    // 64 bits: ten minutes a slot of a count that could be any int.
    const int64_t minutes = int64_t{in.slotsLogged} * 10;
    return "Time logged this session: " + std::to_string(minutes) + " mins ...";
}

std::string PrivacyText(const TrayMenuInputs& in) {
    const bool on = in.privacyProject && PrivacyModeOn(in.privacyProject->settings);
    return on ? "Privacy mode is ON (click to change) ..."
              : "Privacy mode is OFF (click to change) ...";
}

// While the program ends for a changed clock, everything that acts on the session is greyed.
void GreyWhileTerminating(std::vector<TrayMenuRow>& rows) {
    static constexpr int kGreyed[] = {
        tray_cmd::kProjectMenu, tray_cmd::kUpdateTask, tray_cmd::kSuspend,     tray_cmd::kResume,
        tray_cmd::kPrivacy,     tray_cmd::kTimeLogged, tray_cmd::kPreferences, tray_cmd::kLogOut};
    for (TrayMenuRow& row : rows) {
        if (std::find(std::begin(kGreyed), std::end(kGreyed), row.id) != std::end(kGreyed)) {
            row.enabled = false;
        }
    }
}

}  // namespace

bool TrayMenuOpens(bool shutDownBySystemMessage, bool projectSelected) {
    return !shutDownBySystemMessage && projectSelected;
}

std::string TrayProjectEntryText(const ProjectRecord& project) {
    if (project.type == "native") {
        return project.name;
    }
    return project.name + " (" + project.type + " project)";
}

std::string SiteName(std::string_view address) {
    const size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
    }
    return std::string(address.substr(0, address.find_first_of(":/")));
}

TrayMenu BuildTrayMenu(const TrayMenuInputs& in) {
    TrayMenu menu;
    TrayMenuRow goTo{Kind::SubMenu, tray_cmd::kGoTo, "Go to " + in.siteName, true, false, {}};
    goTo.rows = {Command(tray_cmd::kLoggedTime, "View My Logged Time ..."),
                 Command(tray_cmd::kProjects, "View My Projects ...")};
    menu.rows.push_back(std::move(goTo));
    menu.rows.push_back(Separator());
    menu.rows.push_back(ProjectMenu(in));
    menu.rows.push_back(Command(tray_cmd::kUpdateTask, "Update Task...", !in.suspended));
    menu.rows.push_back(Command(tray_cmd::kSuspend, "Suspend", !in.suspended));
    menu.rows.push_back(Command(tray_cmd::kResume, "Resume", in.suspended && in.resumeAllowed));
    menu.rows.push_back(Command(tray_cmd::kPrivacy, PrivacyText(in)));
    menu.rows.push_back(Command(tray_cmd::kTimeLogged, TimeLoggedText(in),
                                in.timeWidgetOn || in.sessionHistoryAvailable));
    menu.rows.push_back(Separator());
    menu.rows.push_back(Command(tray_cmd::kPreferences, "Preferences...", in.preferencesAvailable));
    menu.rows.push_back(Separator());
    menu.rows.push_back(Command(tray_cmd::kAbout, "About..."));
    menu.rows.push_back(Separator());
    menu.rows.push_back(Command(tray_cmd::kLogOut, "Log Out"));
    if (in.terminating) {
        GreyWhileTerminating(menu.rows);
        menu.shown = false;
    }
    return menu;
}

std::optional<size_t> ProjectEntryPosition(int command) {
    if (command < tray_cmd::kFirstProject || command > tray_cmd::kLastProject) {
        return std::nullopt;
    }
    return static_cast<size_t>(command - tray_cmd::kFirstProject);
}

}  // namespace tx
