#pragma once

#include <optional>
#include <set>
#include <string>

#include "devservice/form_body.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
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
//
// The logged time page (`view_activities`) lists the user's screen records with their task and
// its details, thumbnails, activity, operations and auxiliary screenshots, the auxiliary
// screenshots no record lists yet, and the offline periods. The offline time page
// (`add_offline_time`) is a form for the period its address names (`projectid`, `activity_id`,
// `from_timestamp`, `to_timestamp`); posting the form (`submit`) stores the period.
class WebPages {
  public:
    WebPages(ServiceDatabase& db, LoggedTimeStore& loggedTime, ObjectStore& objects,
             ServiceSettings settings, ServiceClock clock);

    // `query`: the query fields of the page address.
    WebPage render(const FormBody& query) const;
    // The logged-time page of user `userId` without a page token, for whoever runs the service
    // on this machine.
    WebPage loggedTime(const std::string& userId) const;
    // `fields`: the fields of a posted page form, with the page token fields.
    WebPage submit(const FormBody& fields) const;

  private:
    // The user the page fields are for when their token checks out, else the refusal.
    std::optional<UserRow> authorised(const FormBody& fields, WebPage& refusal) const;
    bool tokenMatches(const UserRow& user, const FormBody& query) const;
    bool timeAcceptable(const std::string& timestamp) const;
    std::string activities(const UserRow& user) const;
    std::string screenRecords(const UserRow& user) const;
    std::string taskName(const StoredScreenRecord& record) const;
    std::string thumbnail(const StoredScreenRecord& record) const;
    // The auxiliary screenshots `record` lists, each shown when it has been uploaded.
    std::string auxiliaryCell(const StoredScreenRecord& record,
                              std::set<std::string>& listedFileIds) const;
    // The user's uploaded auxiliary screenshots that no screen record lists (yet).
    std::string unlistedAuxiliaryImages(const UserRow& user,
                                        const std::set<std::string>& listedFileIds) const;
    std::string offlinePeriods(const UserRow& user) const;
    std::string offlineForm(const FormBody& query) const;

    ServiceDatabase& db_;
    LoggedTimeStore& loggedTime_;
    ObjectStore& objects_;
    ServiceSettings settings_;
    ServiceClock clock_;
};

}  // namespace tx::dev
