#pragma once

#include <string>

namespace tx {

// What the project and task requests hand to the logging session: replies that carry a system
// message, the data exceptions of a task list reply and the application exception it reports.
class ProjectSessionHooks {
  public:
    virtual ~ProjectSessionHooks() = default;
    // A reply with `statuscode` "9": the session shows its system message and may end.
    virtual void handleSystemMessage(const std::string& reply) = 0;
    // The task list reply said the project has been deleted (`statuscode` "5").
    virtual void projectDeleted() = 0;
    // The task list reply said the user has been removed from the project (`statuscode` "6").
    virtual void removedFromProject() = 0;
    // Stores the code and message of the application exception; its clear-task-list flag stays.
    virtual void storeAppException(int code, const std::string& message) = 0;
};

}  // namespace tx
