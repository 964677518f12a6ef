#pragma once

#include "foundation/logger.h"
#include "platform/text_codec.h"
#include "protocol/request_sender.h"
#include "protocol/session_values.h"

namespace tx {

// What every request of a running session needs: the two transports, the values of the login,
// the code page of request bodies and the logs.
struct SessionServices {
    Transports transports;
    const SessionValues& session;
    const TextCodec& codec;
    Logger& log;
};

}  // namespace tx
