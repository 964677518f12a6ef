#pragma once

#include <string>

#include "platform/result.h"
#include "protocol/preference_page_view.h"
#include "protocol/request_sender.h"
#include "protocol/session_services.h"

namespace tx {

// The session's filter texts, form-value decoded: entries separated by ";".
struct FilterTexts {
    std::string screenFilter;
    std::string appNameFilter;
};

// The privacy page, which lists the filters of a successful request.
class FilterPageView : public PreferencePageView {
  public:
    // Empties the page's two filter lists and fills them from `filters`.
    virtual void refillFilterLists(const FilterTexts& filters) = 0;
};

// Loads the filters from the service ("action=getfilter", signed over the user id and
// `mytime`) with the transport of `target`'s variation and tells `page` what to show. On
// success the caller replaces the session's filter texts with the result (a missing field gives
// an empty text); on failure they stay as they were.
Result<FilterTexts> GetFilter(const SessionServices& services, const RequestTarget& target,
                              FilterPageView& page);

}  // namespace tx
