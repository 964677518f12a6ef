#include "apps/txclient-headless/headless_client.h"

#include "engine/ctray.h"
#include "engine/project_request_steps.h"
#include "engine/thread_task_runner.h"
#include "engine/tray_session_link.h"
#include "foundation/login_info.h"
#include "protocol/project_list.h"
#include "protocol/task_list_request.h"

namespace tx {
namespace {

// The position of the entry whose id or name is `wanted`.
template <class List>
std::optional<size_t> FindByIdOrName(const List& list, const std::string& wanted) {
    for (size_t at = 0; at < list.size(); ++at) {
        if (list[at].id == wanted) {
            return at;
        }
    }
    for (size_t at = 0; at < list.size(); ++at) {
        if (list[at].name == wanted) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace

HeadlessClient::HeadlessClient(ClientProcess process, ClientDesktop desktop, ConsoleLines& console)
    : st_(process.state),
      secrets_(process.secrets),
      console_(console),
      ui_(console, [this] { loop_.quit(); }),
      client_(std::move(process), std::move(desktop),
              ClientFrontEnd{loop_, ui_, [this](bool accepted) {
                                 console_.say(accepted ? "logout: done"
                                                       : "logout: the service did not answer");
                             }}) {}

bool HeadlessClient::start(const HeadlessOptions& options,
                           const std::optional<std::string>& password) {
    const LoginInfo remembered = ReadLoginInfo(*st_.config, secrets_, *st_.logs);
    LoginDialogFields fields{options.userName.empty() ? remembered.userName : options.userName,
                             password.value_or(remembered.password), remembered.rememberPassword};
    if (fields.password.empty()) {
        console_.say(
            "login: no password; give it with --password-stdin or remember it in the "
            "Secret Service");
        return false;
    }
    const std::optional<LoginButtonOutcome> outcome = logIn(fields);
    if (outcome != LoginButtonOutcome::SessionStarted) {
        console_.say("login: not logged in");
        return false;
    }
    client_.loggedIn(fields.userName, fields.password);
    console_.say("login: logged in as " + fields.userName);
    if (!chooseProjectAndTask(options)) {
        client_.sendLogout();
        return false;
    }
    loop_.post([this] {
        CTray& tray = *client_.tray();
        tray.loggedIn();
        tray.projectConfirmed();
        tray.RecordActivityHandler(1);
    });
    return true;
}

// The login button's step on the loop and its network work on a thread of its own; the loop
// runs until the step has ended (or the program was asked to end: no outcome). The session
// starts after the step, from start().
std::optional<LoginButtonOutcome> HeadlessClient::logIn(const LoginDialogFields& fields) {
    const BuiltInServers servers;
    ThreadTaskRunner loginTasks;
    LoginFlow flow(LoginFlowParts{*st_.config,
                                  secrets_,
                                  servers,
                                  *st_.logs,
                                  client_.operations(),
                                  ui_,
                                  loginDialog_,
                                  client_.login(),
                                  loginTasks,
                                  loop_,
                                  st_.settings.productName,
                                  [this] { return client_.projects().hasActiveProject(); },
                                  {},
                                  {}});
    std::optional<LoginButtonOutcome> outcome;
    loop_.post([this, &flow, &fields, &outcome] {
        flow.OnLoginButton(fields, [this, &outcome](LoginButtonOutcome ended) {
            outcome = ended;
            loop_.quit();
        });
    });
    loop_.run();
    loginTasks.joinAll();
    return outcome;
}

bool HeadlessClient::chooseProjectAndTask(const HeadlessOptions& options) {
    ProjectState& projects = client_.projects();
    const ProjectList list = projects.projects();
    const std::optional<size_t> index = FindByIdOrName(list, options.project);
    if (!index || !list[*index].active) {
        console_.say("project: no active project \"" + options.project + "\"");
        return false;
    }
    projects.setProjectBeingEdited(index);
    // Before the session's loop runs: the request on this thread, then what it found shown on
    // the console, whose boxes answer at once.
    const TaskListOutcome tasks = GetActivity(client_.projectRequests(), *index);
    FinishProjectRequest(tasks, ui_, *client_.link(), {});
    if (!tasks.ok) {
        console_.say("task: the task list of \"" + list[*index].name + "\" could not be read");
        return false;
    }
    const std::optional<ProjectRecord> project = projects.project(*index);
    std::optional<size_t> task;
    if (project && !project->tasks.empty()) {
        task = options.task.empty() ? std::optional<size_t>(0)
                                    : FindByIdOrName(project->tasks, options.task);
    }
    if (!task || !projects.confirmTask(*task, "")) {
        console_.say("task: no task \"" + options.task + "\" in \"" + list[*index].name + "\"");
        return false;
    }
    console_.say("session: logging time to \"" + project->name + "\" / \"" +
                 project->tasks[*task].name + "\"");
    return true;
}

void HeadlessClient::run() {
    loop_.run();
    client_.finish();
}

void HeadlessClient::command(const ConsoleCommand& command) {
    loop_.post([this, command] { runCommand(command); });
}

void HeadlessClient::logOut() {
    loop_.post([this] {
        if (CTray* tray = client_.tray()) {
            tray->OnLogout();
        } else {
            loop_.quit();
        }
    });
}

void HeadlessClient::runCommand(const ConsoleCommand& command) {
    CTray* running = client_.tray();
    if (running == nullptr) {
        return;
    }
    CTray& tray = *running;
    using Kind = ConsoleCommand::Kind;
    switch (command.kind) {
        case Kind::Suspend:
            if (!tray.suspended()) {
                tray.DoSuspend(command.minutes, true);
            }
            break;
        case Kind::Resume:
            resume(tray);
            break;
        case Kind::Task:
            // The task dialog's OK: the current project and task again.
            tray.RecordActivityHandler(1);
            break;
        case Kind::Status:
            printStatus();
            break;
        case Kind::Logout:
            tray.OnLogout();
            break;
        case Kind::Confirm:
            tray.confirmIdleCheck(command.text);
            break;
        case Kind::Yes:
        case Kind::No:
            if (!ui_.answerQuestion(command.kind == Kind::Yes)) {
                console_.say("nothing to answer");
            }
            break;
        case Kind::Unknown:
            console_.say(
                "unknown command; type one of: suspend [MINUTES], resume, task, status, "
                "confirm [CODE], yes, no, logout");
            break;
    }
}

// The tray's Resume is not offered while an application exception (the daily limit, the
// service's) is in force: only a confirmed task ends it, so the console says so.
void HeadlessClient::resume(CTray& tray) {
    if (!tray.suspended()) {
        return;
    }
    if (!tray.resumeAllowed()) {
        console_.say("resume: refused: " + tray.exceptionText() +
                     " (confirm the task again with \"task\")");
        return;
    }
    tray.resumeCommand();
}

void HeadlessClient::printStatus() {
    const CTray& tray = *client_.tray();
    const ProjectState& projects = client_.projects();
    const std::optional<ProjectRecord> project = projects.currentProject();
    const std::optional<TaskRecord> task = projects.currentTask();
    console_.say(std::string("status: ") + (tray.suspended() ? "suspended" : "logging") +
                 (project ? " project \"" + project->name + "\"" : std::string()) +
                 (task ? " task \"" + task->name + "\"" : std::string()) + ", " +
                 std::to_string(client_.slotsLogged()) + " slots logged, " +
                 std::to_string(client_.queuedRequests()) + " requests waiting");
}

}  // namespace tx
