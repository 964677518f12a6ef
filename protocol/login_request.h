#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "foundation/server_time_source.h"
#include "foundation/user_operation_sink.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "platform/text_codec.h"
#include "protocol/deployment_settings.h"
#include "protocol/login_outcome.h"
#include "protocol/login_transport.h"
#include "protocol/request_sender.h"
#include "protocol/session_options.h"
#include "protocol/session_values.h"

namespace tx {

// Hands the login reply to the project list (which reads `project`, `project_config`,
// `project_now_allowed` and `project_config_not_allowed` from it).
using ProjectListIntake = std::function<void(std::string_view reply)>;

// Everything a login request works with. The references must outlive the request.
struct LoginServices {
    ConfigStore& config;
    Transports transports;
    // Gives `mytime` and receives the session's user id, key and signing key.
    SessionValues& session;
    // Takes the reading of the reply's `servertime`.
    ServerClockControl& serverClock;
    const Clock& localClock;
    const TextCodec& codec;
    const SystemInfo& system;
    Logger& log;
    UserOperationSink& operations;
    DeploymentSettings deployment;
    // The product display name, for the captions of errors.
    std::string productName;
    // Pings a load-balanced server (certificate check on, no time synchronisation).
    PingServer ping;
    // Turns the logs' debug mode on or off as the reply's `debug` says.
    std::function<void(bool on)> setDebugMode;
    ProjectListIntake takeProjectList;
    // Gives the logs the name of the logged-in user: the name the reply returns, else the typed
    // one.
    std::function<void(const std::string& loginName)> setLoginName;
};

// The login request: sends the user's credentials to a dispatcher, reads the reply and, when it
// is accepted, sets the session values, the session options and the configured options. A
// refused or failed login changes none of them (the clock reading and the debug mode of a reply
// aside). It shows nothing: its outcome says what the login dialog must show. It blocks on the
// network, so it runs off the GUI thread; the GUI thread reads its results once it has ended.
class LoginRequest {
  public:
    static constexpr int kLoggedIn = 1;
    static constexpr int kRefused = 0;
    static constexpr int kNoUsableReply = -1;

    explicit LoginRequest(LoginServices services);

    // The trimmed user name and the password as typed, for every following LogIn.
    void setCredentials(std::string userName, std::string password);
    // The session's certificate check.
    void setCertificateCheck(bool validate);

    // One login with `address` over `variation`: 1 logged in, 0 refused (the outcome carries
    // the message, the forced upgrade or the end of the program), -1 no usable reply. A reply
    // that offers the optional upgrade stops the login at 0 with the offer: the person's answer
    // decides whether acceptOffer() goes on with it.
    LoginOutcome LogIn(const std::string& address, HttpVariation variation);
    // Goes on with the reply whose optional upgrade the person declined, as LogIn would have
    // without the offer: 1 logged in, -1 when it cannot be used or there is no offer.
    LoginOutcome acceptOffer();

    // Where later requests go: the address of the last login (moved by load balancing), the
    // certificate check and the variation of the last login.
    const RequestTarget& target() const { return target_; }
    const SessionOptions& options() const { return options_; }
    const DeploymentSettings& deployment() const { return services_.deployment; }
    // Forgets the system message once it has been shown.
    void clearSystemMessage();

  private:
    // The values of one LogIn call.
    struct Attempt {
        std::string address;
        HttpVariation variation = HttpVariation::WinInet;
        // The password the digests use (its MD5 form in the "md5" mode).
        std::string password;
        bool simpleSession = false;
    };
    // A reply that offered the optional upgrade, kept for the person's answer.
    struct Offered {
        Attempt attempt;
        std::string reply;
    };

    std::optional<std::string> post(const Attempt& attempt, const std::string& narrowBody);
    std::optional<std::string> postWithWinInet(const Attempt& attempt,
                                               const std::string& narrowBody);
    std::optional<std::string> postWithWinHttp(const Attempt& attempt,
                                               const std::string& narrowBody);
    LoginOutcome readReply(const Attempt& attempt, const std::string& reply);
    LoginOutcome refuse(std::string_view reply, bool addressOrClock);
    int accept(const Attempt& attempt, const std::string& reply);
    void logTrackerFlags(const SessionOptions& options);
    void logReplyOptions(const SessionOptions& options, HttpVariation variation);
    void failed(std::string_view reason);

    LoginServices services_;
    std::string userName_;
    std::string password_;
    RequestTarget target_;
    SessionOptions options_;
    std::optional<Offered> offered_;
};

}  // namespace tx
