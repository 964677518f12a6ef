#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tx {

// What the headless client was started with.
struct HeadlessOptions {
    // The project and the task to log time to: an id or a name as the service lists it.
    std::string project;
    // Empty: the project's first task.
    std::string task;
    // Empty: the user name of the last login in the configuration.
    std::string userName;
    // The password is the first line of standard input, else it comes from the Secret Service.
    bool passwordFromStandardInput = false;
    bool help = false;
};

// Reads the arguments after the program name. A password is never taken as an argument.
Result<HeadlessOptions> ParseHeadlessOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string HeadlessUsage();

// A line typed on the console while the session runs.
struct ConsoleCommand {
    enum class Kind { Suspend, Resume, Task, Status, Logout, Confirm, Yes, No, Unknown };
    Kind kind = Kind::Unknown;
    // Suspend: the reminder after this many intervals; -1: never (no minutes, or 0).
    int minutes = 0;
    // Confirm: the code typed.
    std::string text;
};

ConsoleCommand ParseConsoleCommand(std::string_view line);

}  // namespace tx
