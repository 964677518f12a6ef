#pragma once

#include <functional>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "platform/text_codec.h"
#include "protocol/project_state.h"
#include "protocol/request_sender.h"
#include "protocol/session_values.h"

namespace tx {

// Everything the project and task requests work with. They may run off the session's loop:
// each of these is safe to use from any thread.
struct ProjectRequestContext {
    const RequestSender& sender;
    const SessionValues& session;
    // The dispatcher address, certificate check and HTTP variation in force at the moment.
    std::function<RequestTarget()> target;
    const ConfigStore& config;
    const TextCodec& codec;
    Logger& log;
    ProjectState& state;
};

}  // namespace tx
