#pragma once

#include <string_view>

namespace tx {

// What a reply's `statuscode` says. Only "1" means success for every request; the other values
// carry the meaning given here only for the requests that use them, and count as a plain
// failure elsewhere.
enum class StatusCode {
    // "1", every request.
    Success,
    // Empty: the reply is not a service reply.
    NotServiceReply,
    // "0", the login: refused, the reason says why.
    LoginRefused,
    // "5", the task list: the project has been deleted.
    ProjectDeleted,
    // "6", the task list: the user has been removed from the project.
    RemovedFromProject,
    // "7", the login: the address is not allowed or the clock is too far off.
    AddressOrClockRefused,
    // "9", the login: an upgrade is required; projects, task list, screen records: a system
    // message is to be shown and the client must end.
    UpgradeOrSystemMessage,
    // Any other value.
    Other,
};

// The meaning of a `statuscode` value; the value must match exactly ("01" is Other).
StatusCode ClassifyStatusCode(std::string_view statuscode);

}  // namespace tx
