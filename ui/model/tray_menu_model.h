#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/project_list.h"

namespace tx {

// The commands of the tray menu (menu 132).
namespace tray_cmd {
inline constexpr int kGoTo = 0;  // the sub-menu of the service's pages has no command of its own
inline constexpr int kLoggedTime = 32806;
inline constexpr int kProjects = 32807;
inline constexpr int kProjectMenu = 32783;
inline constexpr int kUpdateTask = 32792;
inline constexpr int kSuspend = 32791;
inline constexpr int kResume = 32790;
inline constexpr int kPrivacy = 32801;
inline constexpr int kTimeLogged = 32798;
inline constexpr int kPreferences = 32777;
inline constexpr int kAbout = 32803;
inline constexpr int kLogOut = 32778;
// Project entries: 32900 + the project's position; positions past 33000 have no command.
inline constexpr int kFirstProject = 32900;
inline constexpr int kLastProject = 33000;
}  // namespace tray_cmd

// One row of the menu: a command, a separator or a sub-menu with its rows.
struct TrayMenuRow {
    enum class Kind { Command, Separator, SubMenu };
    Kind kind = Kind::Command;
    int id = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::vector<TrayMenuRow> rows;
    friend bool operator==(const TrayMenuRow&, const TrayMenuRow&) = default;
};

// What the menu shows of the session when it opens.
struct TrayMenuInputs {
    // The service's web site name, after "Go to ".
    std::string siteName;
    ProjectList projects;
    std::optional<size_t> currentProject;
    // The project whose privacy the privacy entry shows: the project being edited, else the
    // current one.
    std::optional<ProjectRecord> privacyProject;
    // The time widget switch (TimeWidget/On).
    bool timeWidgetOn = false;
    int slotsLogged = 0;
    bool suspended = false;
    // Resume is offered: suspended and no application exception in force.
    bool resumeAllowed = false;
    // The program is ending because the computer's clock was changed.
    bool terminating = false;
    // Whether the windows behind these entries can open.
    bool sessionHistoryAvailable = false;
    bool preferencesAvailable = false;
};

struct TrayMenu {
    std::vector<TrayMenuRow> rows;
    // False while the program is ending: the menu is built but not shown.
    bool shown = true;
    friend bool operator==(const TrayMenu&, const TrayMenu&) = default;
};

// The right click opens the menu only with a project selected and unless the service's system
// message shut the client down.
bool TrayMenuOpens(bool shutDownBySystemMessage, bool projectSelected);

// The project entry's text: the name for native projects, "<name> (<type> project)" otherwise.
std::string TrayProjectEntryText(const ProjectRecord& project);

// The web site name the "Go to" sub-menu names: the host of the service's dispatcher address,
// without scheme, port or path.
std::string SiteName(std::string_view dispatcherAddress);

// The rows of menu 132 in order, with texts and enabled states.
TrayMenu BuildTrayMenu(const TrayMenuInputs& inputs);

// The position in the project list that a project entry's command stands for; none for other
// commands and for ids past the last project command.
std::optional<size_t> ProjectEntryPosition(int command);

}  // namespace tx
