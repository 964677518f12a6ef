#include "apps/txclient-headless/headless_options.h"

#include <charconv>
#include <sstream>

namespace tx {
namespace {

// The value of an option given as "--name value" or "--name=value"; `at` moves past it.
Result<std::string> OptionValue(const std::vector<std::string>& arguments, size_t& at,
                                std::string_view name) {
    const std::string& argument = arguments[at];
    if (argument.size() > name.size() && argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    if (at + 1 >= arguments.size()) {
        return Error{"missing value after " + std::string(name)};
    }
    return arguments[++at];
}

bool IsOption(std::string_view argument, std::string_view name) {
    return argument == name ||
           (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
            argument[name.size()] == '=');
}

}  // namespace

Result<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string>& arguments) {
    HeadlessOptions options;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        std::string* target = nullptr;
        std::string_view name;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--password-stdin") {
            options.passwordFromStandardInput = true;
            continue;
        }
        for (auto [option, value] :
             {std::pair{"--project", &options.project}, std::pair{"--task", &options.task},
              std::pair{"--user", &options.userName}}) {
            if (IsOption(argument, option)) {
                name = option;
                target = value;
            }
        }
        if (IsOption(argument, "--password")) {
            return Error{
                "a password is never given as an argument: use --password-stdin or the "
                "Secret Service"};
        }
        if (target == nullptr) {
            return Error{"unknown argument: " + argument};
        }
        Result<std::string> value = OptionValue(arguments, at, name);
        if (!value) {
            return value.error();
        }
        if (value.value().empty()) {
            return Error{"empty value for " + std::string(name)};
        }
        *target = std::move(value).value();
    }
    if (!options.help && options.project.empty()) {
        return Error{"--project is required"};
    }
    return options;
}

std::string HeadlessUsage() {
    return "Usage: txclient-headless --project PROJECT [--task TASK] [--user NAME] "
           "[--password-stdin]\n"
           "\n"
           "Logs time to PROJECT (its id or name) and TASK (id or name; default: its first task)\n"
           "without any window: screenshots, input counts and the foreground application every\n"
           "slot, as the desktop client does. The server, the certificate check and the other\n"
           "settings come from config.xml in the data folder; Server/CaBundle names a PEM file\n"
           "of certificate authorities to trust instead of the system's, Server/StorageEndpoint\n"
           "the object storage address the storage helper puts to.\n"
           "\n"
           "  --project PROJECT   the project, by id or name (required)\n"
           "  --task TASK         the task, by id or name\n"
           "  --user NAME         the user name (default: the last one that logged in)\n"
           "  --password-stdin    read the password from the first line of standard input;\n"
           "                      without it the password comes from the Secret Service\n"
           "  --help              this text\n"
           "\n"
           "While it runs, type on standard input:\n"
           "  suspend [MINUTES]   suspend logging (a reminder after MINUTES intervals)\n"
           "  resume              resume logging\n"
           "  task                confirm the project and task again (after a daily limit)\n"
           "  status              print the session's state\n"
           "  confirm [CODE]      answer the idle check\n"
           "  yes | no            answer a question\n"
           "  logout              log out and end (also on SIGINT or SIGTERM; a second\n"
           "                      signal ends at once)\n";
}

ConsoleCommand ParseConsoleCommand(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string verb;
    std::string argument;
    std::string extra;
    words >> verb >> argument >> extra;
    ConsoleCommand command;
    if (!extra.empty()) {
        return command;
    }
    using Kind = ConsoleCommand::Kind;
    if (verb == "suspend") {
        int minutes = 0;
        const char* end = argument.data() + argument.size();
        if (!argument.empty() &&
            (std::from_chars(argument.data(), end, minutes).ptr != end || minutes < 0)) {
            return command;
        }
        command.kind = Kind::Suspend;
        command.minutes = minutes > 0 ? minutes : -1;
    } else if (verb == "confirm") {
        command.kind = Kind::Confirm;
        command.text = argument;
    } else if (argument.empty()) {
        for (auto [name, kind] :
             {std::pair{"resume", Kind::Resume}, std::pair{"task", Kind::Task},
              std::pair{"status", Kind::Status}, std::pair{"logout", Kind::Logout},
              std::pair{"yes", Kind::Yes}, std::pair{"no", Kind::No}}) {
            if (verb == name) {
                command.kind = kind;
            }
        }
    }
    return command;
}

}  // namespace tx
