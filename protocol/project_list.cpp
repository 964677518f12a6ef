#include "protocol/project_list.h"

#include <algorithm>

#include "foundation/form_value.h"

namespace tx {
namespace {

// The text before the next ":" of `rest`, which moves past it; all of `rest` when it has none.
std::string_view TakePart(std::string_view& rest) {
    const size_t colon = rest.find(':');
    const std::string_view part = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    return part;
}

std::string DecodeListName(std::string_view text, const TextCodec& codec) {
    return UnescapeListField(DecodeFormValue(text, codec));
}

ProjectRecord ParseProjectItem(std::string_view item, bool active, const TextCodec& codec) {
    ProjectRecord record;
    std::string_view rest = item;
    record.id = TakePart(rest);
    record.type = TakePart(rest);
    record.name = DecodeListName(TakePart(rest), codec);
    record.description = DecodeListName(rest, codec);
    record.active = active;
    return record;
}

void AppendItems(std::string_view field, bool active, const TextCodec& codec, ProjectList& list) {
    if (field.empty()) {
        return;
    }
    const std::string text = std::string(field) + ";";
    size_t start = 0;
    for (size_t end = text.find(';'); end != std::string::npos; end = text.find(';', start)) {
        list.push_back(
            ParseProjectItem(std::string_view(text).substr(start, end - start), active, codec));
        start = end + 1;
    }
}

}  // namespace

ProjectList ParseProjectList(std::string_view project, std::string_view projectNotAllowed,
                             const TextCodec& codec) {
    ProjectList list;
    AppendItems(project, true, codec, list);
    AppendItems(projectNotAllowed, false, codec, list);
    return list;
}

bool HasActiveProject(const ProjectList& list) {
    return std::any_of(list.begin(), list.end(),
                       [](const ProjectRecord& record) { return record.active; });
}

std::string ProjectListLogText(const ProjectList& list) {
    if (list.empty()) {
        return "[EMPTY PROJECT LIST]";
    }
    std::string text;
    for (const ProjectRecord& record : list) {
        text += "Project[ID=" + record.id + " Name=" + record.name +
                " Active=" + (record.active ? "YES" : "NO") + "] => ";
    }
    return text;
}

void LogProjectList(const ProjectList& list, Logger& log) {
    log.trace("[PROJECT LIST]", ProjectListLogText(list));
}

}  // namespace tx
