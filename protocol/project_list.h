#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/logger.h"
#include "platform/text_codec.h"
#include "protocol/project_record.h"

namespace tx {

// The projects of a reply: first those of `project`, then those of `project_now_allowed`.
using ProjectList = std::vector<ProjectRecord>;

// Builds the list from the two reply fields. Each is a ";"-separated list of items
// id ":" type ":" name ":" description; an empty field gives no items, otherwise every piece
// before a ";" (a ";" is added at the end, so a final ";" makes an empty record) becomes a
// record. Name and description are form-value decoded, then list-field unescaped. Items of
// `project` are active, items of `project_now_allowed` are not; every record starts with an empty
// task list and default settings.
ProjectList ParseProjectList(std::string_view project, std::string_view projectNotAllowed,
                             const TextCodec& codec);

// True when at least one record is active.
bool HasActiveProject(const ProjectList& list);

// "Project[ID=%s Name=%s Active=YES|NO] => " for each record in order; "[EMPTY PROJECT LIST]"
// for an empty list.
std::string ProjectListLogText(const ProjectList& list);

// Writes ProjectListLogText to the trace under "[PROJECT LIST]".
void LogProjectList(const ProjectList& list, Logger& log);

}  // namespace tx
