// The requests that keep a session going: ping and logout.

#include "devservice/dispatcher.h"
#include "devservice/refusal_reasons.h"
#include "devservice/reply_text.h"

namespace tx::dev {

std::string Dispatcher::ping(const FormBody& /*body*/, const UserRow& /*user*/) {
    return ReplyText(kStatusOk).add("servertime", std::to_string(clock_())).text();
}

std::string Dispatcher::logout(const FormBody& body, const UserRow& user) {
    if (db_.endSessions(user.id, body.value("session"), clock_()) == 0) {
        return Refusal(kStatusRefused, kReasonUnknownSession);
    }
    return ReplyText(kStatusOk).text();
}

}  // namespace tx::dev
