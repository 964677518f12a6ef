#include "protocol/task_list.h"

#include <algorithm>

#include "foundation/form_value.h"

namespace tx {
namespace {

TaskRecord ParseTaskItem(std::string_view item, const std::vector<std::string>& alwaysActiveIds,
                         const TextCodec& codec) {
    TaskRecord task;
    const size_t colon = item.find(':');
    const std::string_view name = colon == std::string_view::npos ? item : item.substr(colon + 1);
    task.id = colon == std::string_view::npos ? std::string() : std::string(item.substr(0, colon));
    task.name = UnescapeListField(DecodeFormValue(name, codec));
    task.alwaysActive =
        std::find(alwaysActiveIds.begin(), alwaysActiveIds.end(), task.id) != alwaysActiveIds.end();
    return task;
}

}  // namespace

std::vector<std::string> ParseTaskIds(std::string_view alwaysActive) {
    std::vector<std::string> ids;
    if (alwaysActive.empty()) {
        return ids;
    }
    const std::string text = std::string(alwaysActive) + ";";
    size_t start = 0;
    for (size_t end = text.find(';'); end != std::string::npos; end = text.find(';', start)) {
        ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

TaskList ParseTaskList(std::string_view activity, const std::vector<std::string>& alwaysActiveIds,
                       const TextCodec& codec) {
    TaskList tasks;
    const std::string text = std::string(activity) + ";";
    std::string_view rest = text;
    // An empty item (a ";" at the start of what is left) ends the list.
    for (size_t end = rest.find(';'); end != std::string_view::npos && end > 0;
         end = rest.find(';')) {
        tasks.push_back(ParseTaskItem(rest.substr(0, end), alwaysActiveIds, codec));
        rest = rest.substr(end + 1);
    }
    return tasks;
}

}  // namespace tx
