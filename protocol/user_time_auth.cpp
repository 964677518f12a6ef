#include "protocol/user_time_auth.h"

#include <utility>

#include "protocol/signing_texts.h"

namespace tx {
namespace {

Result<UserTimeAuth> Signed(const SessionValues& session, SigningTextKind kind,
                            std::string_view integrationType) {
    UserTimeAuth values{session.userId(), session.MyTime(), {}};
    const SigningTextSource source{kind, values.myTime, std::string(integrationType), {}};
    Result<std::string> auth = session.Authenticate(SigningTextFor(source, values.userId, {}));
    if (!auth) {
        return auth.error();
    }
    values.auth = std::move(auth).value();
    return values;
}

}  // namespace

Result<UserTimeAuth> SignUserAndTime(const SessionValues& session) {
    return Signed(session, SigningTextKind::UserAndTime, {});
}

Result<UserTimeAuth> SignUserTimeAndIntegration(const SessionValues& session,
                                                std::string_view integrationType) {
    return Signed(session, SigningTextKind::UserTimeAndIntegration, integrationType);
}

}  // namespace tx
