// The login: checks the password digest and opens a session.

#include "devservice/digests.h"
#include "devservice/dispatcher.h"
#include "devservice/login_digests.h"
#include "devservice/narrow_text.h"
#include "devservice/project_lists.h"
#include "devservice/refusal_reasons.h"
#include "devservice/reply_text.h"

namespace tx::dev {
namespace {

// Seed values that only drive other actions' replies: they hold secrets (storage keys,
// integration passwords) or figures, and stay out of the login reply.
bool SeedOnly(const std::string& name) {
    for (const char* prefix : {"sssc_", "integration_", "stats_"}) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return name == "puturl_base" || name == "puturls";
}

// The session options with the user's own fields in place of those of the same name (the client
// reads the first occurrence of a name).
ReplyFields MergedOptions(const ReplyFields& options, const ReplyFields& userFields) {
    ReplyFields merged;
    for (const auto& field : userFields) {
        if (!SeedOnly(field.first)) {
            merged.push_back(field);
        }
    }
    for (const auto& option : options) {
        if (!FindField(userFields, option.first) && !SeedOnly(option.first)) {
            merged.push_back(option);
        }
    }
    return merged;
}

}  // namespace

std::string Dispatcher::login(const FormBody& body) {
    const std::string userName = body.value("username");
    const std::string myTime = body.rawValue("mytime");
    if (settings_.checkLoginTime && !timeAcceptable(myTime)) {
        return Refusal(kStatusClockOff, kReasonClockTooFarOff);
    }
    const std::optional<UserRow> user = db_.userByName(userName);
    if (!user) {
        return Refusal(kStatusRefused, kReasonWrongCredentials);
    }
    const std::string password =
        settings_.md5Passwords ? Md5Hex(NarrowText(user->password)) : user->password;
    const std::string expected = ExpectedLoginToken(settings_, user->name, password, myTime);
    if (!DigestsEqual(body.rawValue("token"), expected)) {
        return Refusal(kStatusRefused, kReasonWrongCredentials);
    }
    const std::string sessionKey = randomHex_(40);
    const std::string authMethod = user->authMethod.empty() ? "token" : user->authMethod;
    const SigningKeyInputs inputs{sessionKey, authMethod, body.value("simplesession") == "1",
                                  user->name, password};
    const std::int64_t now = clock_();
    if (!db_.addSession(user->id, sessionKey, SessionSigningKey(settings_, inputs), now)) {
        return Refusal(kStatusRefused, kReasonServiceBusy);
    }
    ReplyText reply(kStatusOk);
    reply.add("userid", user->id).add("sessionkey", sessionKey).add("auth_method", authMethod);
    reply.add("servertime", std::to_string(now)).add("login", NarrowText(user->name));
    reply.add(ProjectListFields(db_.projectsOf(user->id)));
    reply.add(MergedOptions(options_, user->replyFields));
    return reply.text();
}

}  // namespace tx::dev
