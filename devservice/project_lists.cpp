#include "devservice/project_lists.h"

#include "devservice/form_codec.h"

namespace tx::dev {
namespace {

void AppendItem(std::string& list, const std::string& item) {
    if (!list.empty()) {
        list += ';';
    }
    list += item;
}

}  // namespace

ReplyFields ProjectListFields(const std::vector<ProjectRow>& projects) {
    std::string active;
    std::string activeConfig;
    std::string inactive;
    std::string inactiveConfig;
    for (const ProjectRow& p : projects) {
        const std::string item = p.id + ":" + p.type + ":" + EncodeListField(p.name) + ":" +
                                 EncodeListField(p.description);
        AppendItem(p.active ? active : inactive, item);
        AppendItem(p.active ? activeConfig : inactiveConfig, p.id);
    }
    return {{"project", active},
            {"project_config", activeConfig},
            {"project_now_allowed", inactive},
            {"project_config_not_allowed", inactiveConfig}};
}

std::string TaskListField(const std::vector<TaskRow>& tasks) {
    std::string list;
    for (const TaskRow& t : tasks) {
        AppendItem(list, t.id + ":" + EncodeListField(t.name));
    }
    return list;
}

std::string AlwaysActiveField(const std::vector<TaskRow>& tasks) {
    std::string list;
    for (const TaskRow& t : tasks) {
        if (t.alwaysActive) {
            AppendItem(list, t.id);
        }
    }
    return list;
}

}  // namespace tx::dev
