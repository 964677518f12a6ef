#include "ui/model/project_selection_model.h"

#include "foundation/startup_settings.h"
#include "ui/model/text_cut.h"

namespace tx {
namespace {

constexpr const char* kNativeType = "native";

std::optional<size_t> FindProject(const ProjectList& list, std::string_view id) {
    for (size_t at = 0; at < list.size(); ++at) {
        if (list[at].id == id) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ProjectListEntryText(const ProjectRecord& project) {
    std::string text = project.name;
    if (project.type == kNativeType) {
        if (!project.active) {
            text += " (Inactive)";
        }
    } else {
        text += " (" + FirstLetterUpper(project.type) + " project)";
    }
    text += "\n";
    if (!project.description.empty()) {
        text += CutWithEllipsis(WithoutLineBreaks(project.description), kProjectDescriptionChars);
    }
    return text;
}

std::vector<ProjectEntry> ProjectEntries(const ProjectList& list) {
    std::vector<ProjectEntry> entries;
    entries.reserve(list.size());
    for (const ProjectRecord& project : list) {
        entries.push_back({ProjectListEntryText(project), !project.active});
    }
    return entries;
}

std::optional<size_t> InitialProjectSelection(const ProjectList& list,
                                              const ProjectSelectionSituation& situation,
                                              const DefaultProject& defaultProject,
                                              std::optional<size_t> beingEdited) {
    if (list.empty()) {
        return std::nullopt;
    }
    std::optional<size_t> wanted;
    if (!situation.loggingStarted) {
        if (defaultProject.on) {
            wanted = FindProject(list, defaultProject.id);
        }
    } else if (!situation.exceptionInForce) {
        wanted = beingEdited;
    }
    return wanted && *wanted < list.size() ? *wanted : 0;
}

std::string ProjectSelectionCaption(std::string_view productName) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) of " " + string at -O3.
    std::string caption(" ");
    caption.append(productName).append(" - Select your project");
    return caption;
}

std::string ProjectSelectionPrompt(std::string_view integrationName) {
    if (IsIntegrationMode(integrationName)) {
        return "Please choose your " + IntegrationDisplayName(integrationName) + " project";
    }
    return "Please choose your project";
}

bool CancelLogsOut(const ProjectSelectionSituation& situation) {
    return !situation.loggingStarted || situation.exceptionInForce;
}

std::string CancelButtonText(const ProjectSelectionSituation& situation) {
    return CancelLogsOut(situation) ? "Exit" : "Cancel";
}

int RefreshExceptionCode(int found, int openedWith, int inForce) {
    for (const int code : {found, openedWith, inForce}) {
        if (code > 0) {
            return code;
        }
    }
    return 0;
}

RefreshReport ProjectRefreshReport(int exceptionCode, const std::string& exceptionText,
                                   bool activeProjectLeft, std::string_view productName) {
    const std::string product(productName);
    if (exceptionCode <= 0) {
        return {MessageBox{"Project list has been refreshed", product + " - Success ",
                           BoxIcon::Information, BoxButtons::Ok},
                false};
    }
    if (activeProjectLeft) {
        return {
            MessageBox{exceptionText, product + " - Warning ", BoxIcon::Warning, BoxButtons::Ok},
            false};
    }
    return {MessageBox{exceptionText + "\nThere is no more project for you to log time. " +
                           product + " will quit.",
                       product + " - Warning ", BoxIcon::Warning, BoxButtons::Ok},
            true};
}

}  // namespace tx
