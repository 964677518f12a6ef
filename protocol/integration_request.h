#pragma once

#include <string>

#include "platform/result.h"
#include "protocol/preference_page_view.h"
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

// The integration page, which shows the values of a successful request.
class IntegrationPageView : public PreferencePageView {
  public:
    virtual void showIntegration(const IntegrationInformation& information) = 0;
};

// Loads the integration page from the service ("action=getintegration", signed over the user id,
// `mytime` and `integrationType`, the login's `integration` value) with the transport of
// `target`'s variation, and tells `page` what to show. Fails without a reply or with a
// `statuscode` other than 1; the page's fields stay as they were then.
Result<IntegrationInformation> GetIntegrationInfo(const SessionServices& services,
                                                  const RequestTarget& target,
                                                  const std::string& integrationType,
                                                  IntegrationPageView& page);

}  // namespace tx
