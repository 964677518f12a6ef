#pragma once

#include <optional>
#include <string>

#include "protocol/page_status.h"
#include "protocol/request_sender.h"
#include "protocol/session_services.h"

namespace tx {

// The session's filter texts, form-value decoded: entries separated by ";".
struct FilterTexts {
    std::string screenFilter;
    std::string appNameFilter;
    bool operator==(const FilterTexts&) const = default;
};

// What the filter request found and what the privacy page's status label shows of it.
struct FilterRequestOutcome {
    // The filters of an accepted reply (a missing field gives an empty text); none on failure.
    std::optional<FilterTexts> filters;
    PageStatus status;
};

// Loads the filters from the service ("action=getfilter", signed over the user id and
// `mytime`) with the transport of `target`'s variation. On success the caller replaces the
// session's filter texts with the result; on failure they stay as they were. Touches no page:
// it may run off the session's loop.
FilterRequestOutcome GetFilter(const SessionServices& services, const RequestTarget& target);

}  // namespace tx
