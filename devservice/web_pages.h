#pragma once

#include <string>

#include "devservice/form_body.h"
#include "devservice/service_clock.h"
#include "devservice/service_database.h"
#include "devservice/service_settings.h"

namespace tx::dev {

// A web page as the service answers it.
struct WebPage {
    int httpStatus = 200;
    std::string html;
};

// The service's web pages (`GET /app/client.cgi?action=...&userid=...&timestamp=...&token=...`):
// plain HTML for the user whose page token checks out. The token is the keyed digest of
// marker + user name + "+" + timestamp + marker under a signing key of one of the user's open
// sessions; the timestamp must be as close to the service clock as a request's `mytime`.
class WebPages {
  public:
    WebPages(ServiceDatabase& db, ServiceSettings settings, ServiceClock clock);

    // `query`: the query fields of the page address.
    WebPage render(const FormBody& query) const;

  private:
    bool tokenMatches(const UserRow& user, const FormBody& query) const;
    bool timeAcceptable(const std::string& timestamp) const;
    std::string activities(const UserRow& user) const;

    ServiceDatabase& db_;
    ServiceSettings settings_;
    ServiceClock clock_;
};

}  // namespace tx::dev
