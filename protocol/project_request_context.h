#pragma once

#include <functional>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "platform/text_codec.h"
#include "protocol/project_session_hooks.h"
#include "protocol/project_state.h"
#include "protocol/projects_ui.h"
#include "protocol/request_sender.h"
#include "protocol/session_values.h"

namespace tx {

// Everything the project and task requests work with.
struct ProjectRequestContext {
    const RequestSender& sender;
    const SessionValues& session;
    // The dispatcher address, certificate check and HTTP variation in force at the moment.
    std::function<RequestTarget()> target;
    const ConfigStore& config;
    const TextCodec& codec;
    Logger& log;
    ProjectsUi& ui;
    ProjectSessionHooks& hooks;
    ProjectState& state;
};

}  // namespace tx
