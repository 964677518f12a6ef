#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session_ui.h"
#include "protocol/project_list.h"

namespace tx {

// Where the session stands when the project selection shows.
struct ProjectSelectionSituation {
    // A task has been confirmed since the login: a project is being logged.
    bool loggingStarted = false;
    // An application exception is in force.
    bool exceptionInForce = false;
};

// One entry of the project list: its two lines and whether it is drawn in the inactive style.
struct ProjectEntry {
    std::string text;
    bool inactive = false;
    friend bool operator==(const ProjectEntry&, const ProjectEntry&) = default;
};

// The description is cut to this many characters.
inline constexpr size_t kProjectDescriptionChars = 80;

// "name" (with " (Inactive)" for an inactive one) for a native project, "name (Type project)"
// otherwise; then a line break and the description on one line, cut.
std::string ProjectListEntryText(const ProjectRecord& project);
std::vector<ProjectEntry> ProjectEntries(const ProjectList& list);

// The stored default project (DefaultProject/On and DefaultProject/ID).
struct DefaultProject {
    bool on = false;
    std::string id;
};

// The entry selected when the list is filled: before logging has started the default project
// when one is set, else the first; during a session the first while an exception is in force,
// else the project being edited; the first when none of these is in the list. None for an
// empty list.
std::optional<size_t> InitialProjectSelection(const ProjectList& list,
                                              const ProjectSelectionSituation& situation,
                                              const DefaultProject& defaultProject,
                                              std::optional<size_t> beingEdited);

// " <product> - Select your project".
std::string ProjectSelectionCaption(std::string_view productName);
// The prompt above the list, naming the integration when one is in force.
std::string ProjectSelectionPrompt(std::string_view integrationName);

// Cancel ends the program ("Exit") before logging has started and while an exception is in
// force; otherwise it only closes the selection.
bool CancelLogsOut(const ProjectSelectionSituation& situation);
std::string CancelButtonText(const ProjectSelectionSituation& situation);

// The application exception a refresh puts in force: the one the refresh found, else the one
// the selection was opened with, else the one in force; 0 for none.
int RefreshExceptionCode(int found, int openedWith, int inForce);

// What a finished refresh tells the person, and whether the program ends once it is closed.
struct RefreshReport {
    MessageBox box;
    bool quit = false;
};

// The refresh's report: success without an exception; with one, its text, and when no active
// project is left, that the program ends.
RefreshReport ProjectRefreshReport(int exceptionCode, const std::string& exceptionText,
                                   bool activeProjectLeft, std::string_view productName);

}  // namespace tx
