#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devservice/digests.h"
#include "devservice/form_body.h"
#include "devservice/logged_time_store.h"
#include "devservice/service_clock.h"
#include "devservice/service_database.h"
#include "devservice/service_settings.h"

namespace tx::dev {

// Random hexadecimal text of `chars` characters: session keys and server signatures.
using RandomHexSource = std::function<std::string(std::size_t chars)>;

// The service side of every dispatcher action: checks the request and gives the reply text.
class Dispatcher {
  public:
    // `options`: the session options every login reply carries.
    Dispatcher(ServiceDatabase& db, LoggedTimeStore& loggedTime, ServiceSettings settings,
               ReplyFields options, ServiceClock clock);

    std::string handle(const FormBody& body);

    // Replaces the random text the service hands out, so that a test's runs repeat exactly.
    void useRandomHex(RandomHexSource source) { randomHex_ = std::move(source); }

  private:
    // Checks `userid`, `mytime` and `auth` of a request signed with a session signing key; the
    // user when they pass, else the refusal to send.
    struct Verified {
        std::optional<UserRow> user;
        std::string refusal;
    };
    Verified verify(const std::string& action, const FormBody& body) const;
    bool timeAcceptable(const std::string& myTime) const;

    std::string login(const FormBody& body);
    std::string ping(const FormBody& body, const UserRow& user);
    std::string logout(const FormBody& body, const UserRow& user);
    std::string getProject(const FormBody& body, const UserRow& user);
    std::string getActivity(const FormBody& body, const UserRow& user);
    std::string createActivity(const FormBody& body, const UserRow& user);
    std::string reportNetwork(const FormBody& body, const UserRow& user);
    std::string getPutUrls(const FormBody& body, const UserRow& user);
    std::string getSssc(const FormBody& body, const UserRow& user);
    std::string getIntegration(const FormBody& body, const UserRow& user);
    std::string getFilter(const FormBody& body, const UserRow& user);
    std::string getStats(const FormBody& body, const UserRow& user);
    std::string addScreenRecord(const FormBody& body, const UserRow& user);

    // The three pre-signed PUT addresses of a screen record's screenshot, thumbnail and webcam
    // image, valid for an hour from now.
    std::array<std::string, 3> putAddresses(const UserRow& user,
                                            const std::string& screenRecordId) const;

    // A value the seed sets for the user: the user's own field, else the session option.
    std::optional<std::string> seedValue(const UserRow& user, std::string_view name) const;
    std::string seedValue(const UserRow& user, std::string_view name,
                          std::string_view fallback) const;

    ServiceDatabase& db_;
    LoggedTimeStore& loggedTime_;
    ServiceSettings settings_;
    ReplyFields options_;
    ServiceClock clock_;
    RandomHexSource randomHex_ = RandomHex;
};

}  // namespace tx::dev
