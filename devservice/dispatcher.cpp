#include "devservice/dispatcher.h"

#include "devservice/refusal_reasons.h"
#include "devservice/reply_text.h"
#include "devservice/request_signing.h"

namespace tx::dev {

Dispatcher::Dispatcher(ServiceDatabase& db, LoggedTimeStore& loggedTime, ServiceSettings settings,
                       ReplyFields options, ServiceClock clock)
    : db_(db),
      loggedTime_(loggedTime),
      settings_(std::move(settings)),
      options_(std::move(options)),
      clock_(std::move(clock)) {}

std::string Dispatcher::handle(const FormBody& body) {
    const std::string action = body.value("action");
    if (action == "login") {
        return login(body);
    }
    using Handler = std::string (Dispatcher::*)(const FormBody&, const UserRow&);
    struct Route {
        const char* action;
        Handler handler;
    };
    static constexpr Route kRoutes[] = {
        {"ping", &Dispatcher::ping},
        {"logout", &Dispatcher::logout},
        {"getproject", &Dispatcher::getProject},
        {"getactivity", &Dispatcher::getActivity},
        {"createactivity", &Dispatcher::createActivity},
        {"report_network", &Dispatcher::reportNetwork},
        {"getputurls", &Dispatcher::getPutUrls},
        {"getsssc", &Dispatcher::getSssc},
        {"getintegration", &Dispatcher::getIntegration},
        {"getfilter", &Dispatcher::getFilter},
        {"getstats", &Dispatcher::getStats},
        {"addscreenrecord", &Dispatcher::addScreenRecord},
    };
    Handler handler = nullptr;
    for (const Route& route : kRoutes) {
        if (action == route.action) {
            handler = route.handler;
        }
    }
    if (handler == nullptr) {
        return Refusal(kStatusRefused, kReasonUnknownAction);
    }
    const Verified verified = verify(action, body);
    if (!verified.user) {
        return verified.refusal;
    }
    return (this->*handler)(body, *verified.user);
}

bool Dispatcher::timeAcceptable(const std::string& myTime) const {
    return TimeWithinTolerance(myTime, clock_(), settings_.mytimeToleranceSeconds);
}

Dispatcher::Verified Dispatcher::verify(const std::string& action, const FormBody& body) const {
    std::optional<UserRow> user = db_.userById(body.value("userid"));
    if (!user) {
        return {std::nullopt, Refusal(kStatusRefused, kReasonUnknownUser)};
    }
    if (CarriesMyTime(action) && !timeAcceptable(body.rawValue("mytime"))) {
        return {std::nullopt, Refusal(kStatusRefused, kReasonStaleTime)};
    }
    const std::optional<std::string> text = SigningTextFor(action, body);
    const std::string auth = body.rawValue("auth");
    if (text) {
        for (const std::string& key : db_.openSigningKeys(user->id)) {
            if (AuthMatches(auth, *text, key)) {
                return {std::move(user), {}};
            }
        }
    }
    return {std::nullopt, Refusal(kStatusRefused, kReasonBadAuth)};
}

}  // namespace tx::dev
