#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/system_info.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

constexpr const char* kDebianKernel = "6.1.0-28-amd64";

class LinuxSystemInfoTest : public testing::Test {
  protected:
    LinuxSystemInfo withOsRelease(const std::string& content,
                                  const std::string& kernel = kDebianKernel) {
        return LinuxSystemInfo(folder_.write("os-release", content), kernel);
    }

    test::TempFolder folder_;
};

TEST_F(LinuxSystemInfoTest, DescriptionIsThePrettyNameAndTheKernelVersion) {
    const auto info = withOsRelease(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\nID=debian\n");
    EXPECT_EQ(info.osDescription(), "Debian GNU/Linux 12 (bookworm) Version 6.1.0 ");
}

TEST_F(LinuxSystemInfoTest, ReadsThePrettyNameAsAShellWould) {
    struct Case {
        const char* content;
        std::optional<std::string> prettyName;
    };
    const Case cases[] = {
        {"PRETTY_NAME='Fedora Linux 39 (Workstation Edition)'\n",
         "Fedora Linux 39 (Workstation Edition)"},
        {"PRETTY_NAME=Alpine\n", "Alpine"},
        {R"(PRETTY_NAME="Say \"hi\" for \$5, \`x\` \\ \n")", R"(Say "hi" for $5, `x` \ \n)"},
        {R"(PRETTY_NAME='single \quotes\')", R"(single \quotes\)"},
        {R"(PRETTY_NAME=unquoted\ with\ escapes)", "unquoted with escapes"},
        {"PRETTY_NAME=\"Quoted\"   \n", "Quoted"},
        {"PRETTY_NAME=\"  Inner blanks  \"\n", "  Inner blanks  "},
        {"PRETTY_NAME=\"Mixed \"'parts'\n", "Mixed parts"},
        {"ID=arch\nPRETTY_NAME=\"Arch Linux\"", "Arch Linux"},
        {"#PRETTY_NAME=\"Commented\"\n", std::nullopt},
        {"NAME=\"Only a name\"\n", std::nullopt},
        {"OLD_PRETTY_NAME=\"Another key\"\n", std::nullopt},
        {"PRETTY_NAME=\"\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const auto description = withOsRelease(c.content).osDescription();
        if (c.prettyName) {
            EXPECT_EQ(description, *c.prettyName + " Version 6.1.0 ");
        } else {
            EXPECT_EQ(description, std::nullopt);
        }
    }
}

TEST_F(LinuxSystemInfoTest, NoOsReleaseFileMeansNoDescription) {
    const LinuxSystemInfo info(folder_ / "missing", kDebianKernel);
    EXPECT_EQ(info.osDescription(), std::nullopt);
    EXPECT_EQ(info.osVersion(), "6.1");
}

TEST_F(LinuxSystemInfoTest, TakesTheVersionNumbersFromTheKernelRelease) {
    struct Case {
        const char* release;
        const char* descriptionVersion;
        const char* osVersion;
    };
    const Case cases[] = {
        {"6.1.0-28-amd64", "6.1.0", "6.1"},
        {"5.15.133.1-microsoft-standard-WSL2", "5.15.133", "5.15"},
        {"6.10.0+", "6.10.0", "6.10"},
        {"6.8-rc3", "6.8.0", "6.8"},
        {"6.8", "6.8.0", "6.8"},
        {"4", "4.0.0", "4.0"},
        {"6.x", "6.0.0", "6.0"},
        {"", "0.0.0", ""},
        {"unknown", "0.0.0", ""},
        {"-1.2.3", "0.0.0", ""},
        {"99999999999.1.0", "0.0.0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        const auto info = withOsRelease("PRETTY_NAME=\"Tux OS\"\n", c.release);
        EXPECT_EQ(info.osDescription(),
                  "Tux OS Version " + std::string(c.descriptionVersion) + " ");
        EXPECT_EQ(info.osVersion(), c.osVersion);
    }
}

TEST(LinuxSystemInfoProcessTest, ReportsThisProcessAndMachine) {
    const LinuxSystemInfo info;
    EXPECT_EQ(info.processId(), static_cast<long>(getpid()));
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(info.hostName(), name);
    EXPECT_FALSE(info.osVersion().empty());
}

}  // namespace
}  // namespace tx
