#pragma once

#include <optional>
#include <string>

#include "protocol/page_status.h"
#include "protocol/request_sender.h"
#include "protocol/session_services.h"

namespace tx {

// The integration page's values, form-value decoded. `password` and `token` are secrets.
struct IntegrationInformation {
    std::string url;
    std::string userName;
    std::string password;
    std::string token;
};

// What the integration request found and what the integration page shows of it.
struct IntegrationRequestOutcome {
    // The values of an accepted reply; none on failure (the page's fields stay as they were).
    std::optional<IntegrationInformation> information;
    PageStatus status;
    // Whether the page's controls are enabled again: not after a refusal, which leaves nothing
    // on the page to work with.
    bool enableControls = true;
};

// Loads the integration page's values from the service ("action=getintegration", signed over
// the user id, `mytime` and `integrationType`, the login's `integration` value) with the
// transport of `target`'s variation. Fails without a reply or with a `statuscode` other than 1.
// Touches no page: it may run off the session's loop.
IntegrationRequestOutcome GetIntegrationInfo(const SessionServices& services,
                                             const RequestTarget& target,
                                             const std::string& integrationType);

}  // namespace tx
