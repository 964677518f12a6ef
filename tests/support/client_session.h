#pragma once

// A client session whose every outside part is a fake or a recorder: the login request, the
// session values and the services of the requests that follow it, wired to scripted transports
// (which may pass posts on to real ones) and a recording logger.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/preference_request_steps.h"
#include "engine/project_request_steps.h"
#include "foundation/config_store.h"
#include "platform/clock.h"
#include "platform/text_codec.h"
#include "protocol/login_request.h"
#include "protocol/project_list.h"
#include "protocol/project_request_context.h"
#include "protocol/project_state.h"
#include "protocol/reply_fields.h"
#include "protocol/request_sender.h"
#include "protocol/session_services.h"
#include "protocol/session_values.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/fixed_system_info.h"
#include "tests/support/inline_task_runner.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/recording_session_hooks.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/secret_scan.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_event_loop.h"

namespace tx::test {

// The session an accepted login of user 12 leaves (see ClientSession::setLoggedIn), and where
// its requests go.
inline constexpr const char* kDispatcher = "https://127.0.0.1:18443/vud3/dispatcher.php";
inline constexpr const char* kSessionUserId = "12";
inline constexpr const char* kSessionKeyField = "SeSsIoNkEy0123456789abcdefghijklmnopqrsZ";
inline constexpr const char* kSigningKey = "5ecret5igningKey0123456789abcdef01234567";
// Where the fake clock of the service stands unless a test moves it.
inline constexpr int64_t kSessionServerTime = 1700000000;

// Secrets shorter than this are not looked for in the logs: they would turn up by chance.
inline constexpr size_t kShortestScannedSecret = 8;

// The service's clock of a session. One that estimates it from the machine's clock, as the
// client's own does, gets that clock and the log; a fake stands at kSessionServerTime.
template <class ServerClockT>
ServerClockT MakeServerClock(const Clock& localClock, Logger& log) {
    if constexpr (std::is_constructible_v<ServerClockT, const Clock&, Logger&>) {
        return ServerClockT(localClock, log);
    } else if constexpr (std::is_constructible_v<ServerClockT, int64_t>) {
        return ServerClockT(kSessionServerTime);
    } else {
        return ServerClockT();
    }
}

// Everything a client session works with. Tests pick the clocks: the fakes by default, the real
// ones where the session talks to a real service.
template <class ServerClockT = FakeServerTime, class LocalClockT = FakeClock>
class ClientSession {
  public:
    ClientSession() {
        config_.open(folder_ / "config.xml", folder_ / "none.xml");
        // A session's keys change with every login: keep each before it can be replaced.
        winInet_.beforeEachPost = [this] { keepSessionKeys(); };
        winHttp_.beforeEachPost = [this] { keepSessionKeys(); };
    }
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Sets the session values that an accepted login of kSessionUserId sets.
    void setLoggedIn() { session_.set(kSessionUserId, kSessionKeyField, kSigningKey); }

    // The credentials of every later login; the password is one of the session's secrets.
    void useCredentials(const std::string& userName, const std::string& password) {
        login_.setCredentials(userName, password);
        addSecret(password);
    }

    // A secret of the session that the logs must not hold, besides those it finds itself.
    void addSecret(const std::string& secret) {
        std::lock_guard lock(secretsMutex_);
        kept_.push_back(secret);
    }

    LoginServices loginServices() { return loginServices(Transports{winInet_, winHttp_}); }
    LoginServices loginServices(Transports transports) {
        return LoginServices{config_,
                             transports,
                             session_,
                             serverClock_,
                             localClock_,
                             *codec_,
                             system_,
                             log_,
                             operations_,
                             DeploymentSettings{},
                             "Tembrix Client",
                             [this](const std::string& address) {
                                 pings_.push_back(address);
                                 return pingAnswers_;
                             },
                             [this](bool on) { debugModes_.push_back(on); },
                             [this](std::string_view reply) { takeProjectList(reply); },
                             [this](const std::string& name) { loginNames_.push_back(name); }};
    }

    LoginRequest& login() { return login_; }

    SessionServices sessionServices() {
        return SessionServices{Transports{winInet_, winHttp_}, session_, *codec_, log_};
    }

    // The project and task requests of the session, sent to where the login went.
    ProjectRequestContext projectContext() {
        return projectContext([this] { return login_.target(); });
    }
    ProjectRequestContext projectContext(std::function<RequestTarget()> target) {
        return ProjectRequestContext{sender_, session_, std::move(target), config_, *codec_,
                                     log_,    state_};
    }

    // The project and task requests as the dialogs run them: the work on an inline task runner,
    // the step on the virtual loop, every warning closed with OK by the user. Each gives the
    // outcome the dialog gets once the step is done.
    ProjectListOutcome getProjects(const ProjectRequestContext& context) {
        return runProjectRequest<ProjectListOutcome>(
            context, [](ProjectRequestSteps& steps, auto done) { steps.getProject(done); });
    }
    ProjectRequestOutcome refreshBeforeLogging(const ProjectRequestContext& context) {
        return runProjectRequest<ProjectRequestOutcome>(
            context,
            [](ProjectRequestSteps& steps, auto done) { steps.refreshBeforeLogging(done); });
    }
    InSessionRefreshOutcome refreshDuringLoggingTime(const ProjectRequestContext& context) {
        return runProjectRequest<InSessionRefreshOutcome>(
            context,
            [](ProjectRequestSteps& steps, auto done) { steps.refreshDuringLoggingTime(done); });
    }
    TaskListOutcome getActivity(const ProjectRequestContext& context, size_t projectIndex) {
        return runProjectRequest<TaskListOutcome>(
            context, [projectIndex](ProjectRequestSteps& steps, auto done) {
                steps.getActivity(projectIndex, done);
            });
    }
    TaskCreationOutcome createActivity(const ProjectRequestContext& context,
                                       const std::string& name, const std::string& description) {
        return runProjectRequest<TaskCreationOutcome>(
            context, [&name, &description](ProjectRequestSteps& steps, auto done) {
                steps.createActivity(name, description, done);
            });
    }

    // The privacy page's filter sync and the integration page's credential fetch as the pages run
    // them: the page is told what to show by the steps on the virtual loop, the request runs on
    // the inline task runner. Each gives what the page's `done` gets.
    Result<FilterTexts> syncFilters(const RequestTarget& target, FilterPageView& page) {
        return runPreferenceRequest<FilterTexts>([&](PreferenceRequestSteps& steps, auto done) {
            steps.syncFilters(
                page,
                [services = sessionServices(), target] { return GetFilter(services, target); },
                done);
        });
    }
    Result<IntegrationInformation> fetchIntegration(const RequestTarget& target,
                                                    const std::string& integrationType,
                                                    IntegrationPageView& page) {
        return runPreferenceRequest<IntegrationInformation>(
            [&](PreferenceRequestSteps& steps, auto done) {
                steps.fetchIntegration(
                    page,
                    [services = sessionServices(), target, integrationType] {
                        return GetIntegrationInfo(services, target, integrationType);
                    },
                    done);
            });
    }

    template <class Value, class Start>
    Result<Value> runPreferenceRequest(Start start) {
        PreferenceRequestSteps steps(taskRunner_, loop_);
        std::optional<Result<Value>> result;
        start(steps, std::function<void(const Result<Value>&)>(
                         [&result](const Result<Value>& done) { result = done; }));
        loop_.runUntil([&] { return result.has_value(); }, std::chrono::seconds(60));
        if (!result) {
            ADD_FAILURE() << "the page's step did not end";
            return Error{"no step", 0};
        }
        return *result;
    }

    // Runs one request through ProjectRequestSteps until its `done` has run.
    template <class Outcome, class Start>
    Outcome runProjectRequest(const ProjectRequestContext& context, Start start) {
        ProjectRequestSteps steps(context,
                                  ProjectStepParts{taskRunner_, loop_, sessionUi_, hooks_});
        std::optional<Outcome> outcome;
        start(steps, std::function<void(const Outcome&)>(
                         [&outcome](const Outcome& done) { outcome = done; }));
        constexpr std::chrono::seconds kLimit{60};
        while (!outcome) {
            loop_.runUntil([&] { return outcome || sessionUi_.pendingAnswer; }, kLimit);
            if (!sessionUi_.pendingAnswer) {
                break;
            }
            sessionUi_.answer(BoxAnswer::Ok);
        }
        if (!outcome) {
            ADD_FAILURE() << "the request's step did not end";
            return Outcome{};
        }
        return *outcome;
    }

    // Every post either transport made, in the order of the transports.
    std::vector<RecordedPost> allPosts() const {
        std::vector<RecordedPost> posts = winInet_.posts;
        posts.insert(posts.end(), winHttp_.posts.begin(), winHttp_.posts.end());
        return posts;
    }

    // Every log line and user operation together.
    std::vector<std::string> everythingLogged() const {
        std::vector<std::string> lines = log_.lines();
        const std::vector<std::string> operations = operations_.items();
        lines.insert(lines.end(), operations.begin(), operations.end());
        return lines;
    }

    bool operationLogged(const std::string& needle) const {
        for (const std::string& item : operations_.items()) {
            if (item.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The secrets the session has had so far: those added, the keys of every session it held
    // and the secret fields of every body it sent and every reply it received.
    std::vector<std::string> secrets() const {
        std::vector<std::string> found;
        {
            std::lock_guard lock(secretsMutex_);
            found = kept_;
        }
        const std::shared_ptr<const SessionSnapshot> current = session_.snapshot();
        found.push_back(current->sessionKey);
        found.push_back(current->signingKey);
        for (const RecordedPost& post : allPosts()) {
            for (const std::string& text : {post.body, post.reply}) {
                const std::vector<std::string> values = SecretFieldValues(text);
                found.insert(found.end(), values.begin(), values.end());
            }
        }
        std::erase_if(found,
                      [](const std::string& s) { return s.size() < kShortestScannedSecret; });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Fails the running test when a log line or user operation holds a secret of the session.
    void expectNoSecretLogged() const { ExpectNoSecretIn(everythingLogged(), secrets()); }
    // Fails the running test when a log line or user operation holds `secret`.
    void expectNotLogged(const std::string& secret) const {
        ExpectNoSecretIn(everythingLogged(), {secret});
    }

    TempFolder folder_;
    RecordingLogger log_;
    RecordingOperations operations_;
    ConfigStore config_{log_};
    std::unique_ptr<TextCodec> codec_ = MakeCodec();
    LocalClockT localClock_;
    ServerClockT serverClock_ = MakeServerClock<ServerClockT>(localClock_, log_);
    SessionValues session_{serverClock_, *codec_};
    FixedSystemInfo system_;
    ScriptedTransport winInet_{HttpVariation::WinInet};
    ScriptedTransport winHttp_{HttpVariation::WinHttp};
    RequestSender sender_{Transports{winInet_, winHttp_}, session_, *codec_, log_};
    RecordingSessionHooks hooks_;
    // Where the steps of the project and task requests run, and what they show.
    VirtualClock loopClock_{kSessionServerTime, 1000};
    VirtualEventLoop loop_{loopClock_};
    InlineTaskRunner taskRunner_;
    RecordingSessionUi sessionUi_;
    ProjectState state_;

    // What the login's load-balancing pings get, and the addresses they went to.
    bool pingAnswers_ = true;
    std::vector<std::string> pings_;
    // Every debug mode the login replies turned on or off.
    std::vector<bool> debugModes_;
    // Every name the login gave the logs.
    std::vector<std::string> loginNames_;
    // Every reply the login handed to the project list, and the list of the last one.
    std::vector<std::string> projectReplies_;
    ProjectList loginProjects_;

    LoginRequest login_{loginServices()};

  private:
    // The converter of the session's code page; without one the test fails at once.
    static std::unique_ptr<TextCodec> MakeCodec() {
        Result<std::unique_ptr<TextCodec>> made = MakeTextCodec();
        if (!made) {
            throw std::runtime_error("no text codec: " + made.message());
        }
        return std::move(made).value();
    }

    void takeProjectList(std::string_view reply) {
        projectReplies_.emplace_back(reply);
        loginProjects_ = ParseProjectList(FindField(reply, "project"),
                                          FindField(reply, "project_now_allowed"), *codec_);
    }

    void keepSessionKeys() {
        const std::shared_ptr<const SessionSnapshot> current = session_.snapshot();
        std::lock_guard lock(secretsMutex_);
        if (keptSigningKey_ != current->signingKey) {
            keptSigningKey_ = current->signingKey;
            kept_.push_back(current->sessionKey);
            kept_.push_back(current->signingKey);
        }
    }

    mutable std::mutex secretsMutex_;
    std::vector<std::string> kept_;
    std::string keptSigningKey_;
};

}  // namespace tx::test
