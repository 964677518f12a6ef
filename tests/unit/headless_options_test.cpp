#include "apps/txclient-headless/headless_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tx {
namespace {

struct OptionsCase {
    std::vector<std::string> arguments;
    std::string project;
    std::string task;
    std::string user;
    bool passwordFromStandardInput = false;
};

TEST(HeadlessOptions, ReadsEveryOptionInBothForms) {
    const OptionsCase cases[] = {
        {{"--project", "34"}, "34", "", "", false},
        {{"--project=Web Site", "--task=Design"}, "Web Site", "Design", "", false},
        {{"--user", "alice@example.com", "--project", "34", "--password-stdin"},
         "34",
         "",
         "alice@example.com",
         true},
        {{"--task", "5", "--project", "34"}, "34", "5", "", false},
    };
    for (const OptionsCase& c : cases) {
        const Result<HeadlessOptions> options = ParseHeadlessOptions(c.arguments);
        ASSERT_TRUE(options.isOk()) << c.arguments.front() << ": " << options.error().message;
        EXPECT_EQ(options.value().project, c.project);
        EXPECT_EQ(options.value().task, c.task);
        EXPECT_EQ(options.value().userName, c.user);
        EXPECT_EQ(options.value().passwordFromStandardInput, c.passwordFromStandardInput);
    }
}

TEST(HeadlessOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> refused = {
        {},                                           // no project
        {"--task", "5"},                              // no project
        {"--project"},                                // value missing
        {"--project", "34", "--password", "s3cret"},  // a password on the command line
        {"--project", "34", "--password=s3cret"},
        {"--project", "34", "extra"},
        {"--project="},
    };
    for (const std::vector<std::string>& arguments : refused) {
        EXPECT_FALSE(ParseHeadlessOptions(arguments).isOk())
            << (arguments.empty() ? "(none)" : arguments.back());
    }
}

TEST(HeadlessOptions, HelpNeedsNoProjectAndNamesEveryOption) {
    const Result<HeadlessOptions> options = ParseHeadlessOptions({"--help"});
    ASSERT_TRUE(options.isOk());
    EXPECT_TRUE(options.value().help);
    for (const char* option : {"--project", "--task", "--user", "--password-stdin", "suspend",
                               "resume", "status", "confirm", "logout", "Server/CaBundle"}) {
        EXPECT_NE(HeadlessUsage().find(option), std::string::npos) << option;
    }
}

TEST(ConsoleCommands, ReadsEachCommandAndRefusesTheRest) {
    using Kind = ConsoleCommand::Kind;
    const struct {
        const char* line;
        Kind kind;
        int minutes;
        const char* text;
    } cases[] = {
        // Without minutes (or with 0) the suspension never reminds.
        {"suspend", Kind::Suspend, -1, ""},
        {"suspend 0", Kind::Suspend, -1, ""},
        {"suspend 10", Kind::Suspend, 10, ""},
        {"  suspend   3  ", Kind::Suspend, 3, ""},
        {"suspend -1", Kind::Unknown, 0, ""},
        {"suspend ten", Kind::Unknown, 0, ""},
        {"suspend 1 2", Kind::Unknown, 0, ""},
        {"resume", Kind::Resume, 0, ""},
        {"resume now", Kind::Unknown, 0, ""},
        {"task", Kind::Task, 0, ""},
        {"status", Kind::Status, 0, ""},
        {"logout", Kind::Logout, 0, ""},
        {"confirm AB3DE", Kind::Confirm, 0, "AB3DE"},
        {"confirm", Kind::Confirm, 0, ""},
        {"yes", Kind::Yes, 0, ""},
        {"no", Kind::No, 0, ""},
        {"", Kind::Unknown, 0, ""},
        {"Logout", Kind::Unknown, 0, ""},
    };
    for (const auto& c : cases) {
        const ConsoleCommand command = ParseConsoleCommand(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.minutes, c.minutes) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
    }
}

}  // namespace
}  // namespace tx
