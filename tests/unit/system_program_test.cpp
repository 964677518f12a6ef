#include "platform/system_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

namespace tx {
namespace {

// A program folder with one executable "wget".
struct ProgramFolder {
    ProgramFolder() {
        ::chmod(folder.path().c_str(), 0755);
        ::chmod(folder.write("wget", "#!/bin/sh\n").c_str(), 0755);
    }
    std::string wget() const { return folder / "wget"; }

    test::TempFolder folder;
};

TEST(SystemProgram, AProgramOnlyItsOwnerCanChangeIsRunByItsAbsolutePath) {
    const ProgramFolder programs;
    const Result<std::string> path = TrustedSystemProgram("wget", programs.folder.path());
    ASSERT_TRUE(path) << path.message();
    EXPECT_EQ(*path, programs.wget());
    const Result<std::string> env = TrustedSystemProgram("env");
    ASSERT_TRUE(env) << env.message();
    EXPECT_EQ(*env, "/usr/bin/env");
}

TEST(SystemProgram, ProgramsOthersCouldChangeOrThatAreNoProgramsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const ProgramFolder&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const ProgramFolder& p) { ::unlink(p.wget().c_str()); }, "No such file"},
        {"writable by others", [](const ProgramFolder& p) { ::chmod(p.wget().c_str(), 0757); },
         "may be changed by other users"},
        {"writable by the group", [](const ProgramFolder& p) { ::chmod(p.wget().c_str(), 0775); },
         "may be changed by other users"},
        {"folder writable by others",
         [](const ProgramFolder& p) { ::chmod(p.folder.path().c_str(), 0777); },
         "may be changed by other users"},
        {"not executable", [](const ProgramFolder& p) { ::chmod(p.wget().c_str(), 0644); },
         "is not executable"},
        {"a folder",
         [](const ProgramFolder& p) {
             ::unlink(p.wget().c_str());
             ::mkdir(p.wget().c_str(), 0755);
         },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramFolder programs;
        c.change(programs);
        const Result<std::string> path = TrustedSystemProgram("wget", programs.folder.path());
        ASSERT_FALSE(path);
        EXPECT_NE(path.message().find(c.reason), std::string::npos) << path.message();
    }
}

TEST(SystemProgram, AProgramOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const ProgramFolder programs;
    ASSERT_EQ(::chown(programs.wget().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(TrustedSystemProgram("wget", programs.folder.path()));
}

TEST(SystemProgram, NamesAndFoldersThatAreNotPlainAreRefused) {
    EXPECT_FALSE(TrustedSystemProgram("../bin/env"));
    EXPECT_FALSE(TrustedSystemProgram(""));
    EXPECT_FALSE(TrustedSystemProgram("env", "bin"));
    EXPECT_FALSE(TrustedSystemProgram("env", ""));
}

}  // namespace
}  // namespace tx
