#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>

#include "platform/folders.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using Variables = std::map<std::string, std::string>;

EnvLookup FakeEnv(Variables variables) {
    return
        [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) {
                return std::nullopt;
            }
            return found->second;
        };
}

TEST(XdgFoldersTest, UsesTheXdgVariablesWhenTheyHoldAbsolutePaths) {
    const XdgFolders folders(FakeEnv({{"HOME", "/home/bob"},
                                      {"XDG_DATA_HOME", "/data/bob/"},
                                      {"XDG_CONFIG_HOME", "/conf/bob"},
                                      {"XDG_DATA_DIRS", "/usr/share/gnome:/usr/share"},
                                      {"XDG_RUNTIME_DIR", "/run/user/1000"}}));
    EXPECT_EQ(folders.userData(), "/data/bob");
    EXPECT_EQ(folders.userConfig(), "/conf/bob");
    EXPECT_EQ(folders.sharedData(), "/usr/share/gnome");
    EXPECT_EQ(folders.runtime(), "/run/user/1000");
}

TEST(XdgFoldersTest, FallsBackToTheHomeFolderAndTheXdgDefaults) {
    const XdgFolders folders(FakeEnv({{"HOME", "/home/bob/"}}));
    EXPECT_EQ(folders.userData(), "/home/bob/.local/share");
    EXPECT_EQ(folders.userConfig(), "/home/bob/.config");
    EXPECT_EQ(folders.sharedData(), "/usr/local/share");
    EXPECT_EQ(folders.runtime(), std::nullopt);
}

TEST(XdgFoldersTest, IgnoresEmptyAndRelativeValues) {
    const XdgFolders folders(FakeEnv({{"HOME", "/home/bob"},
                                      {"XDG_DATA_HOME", ""},
                                      {"XDG_CONFIG_HOME", "relative/config"},
                                      {"XDG_DATA_DIRS", ":relative:/opt/share/"},
                                      {"XDG_RUNTIME_DIR", ""}}));
    EXPECT_EQ(folders.userData(), "/home/bob/.local/share");
    EXPECT_EQ(folders.userConfig(), "/home/bob/.config");
    EXPECT_EQ(folders.sharedData(), "/opt/share");
    EXPECT_EQ(folders.runtime(), std::nullopt);
}

TEST(XdgFoldersTest, SharedDataDefaultsWhenTheListHasNoUsableEntry) {
    for (const char* dirs : {"", ":", "relative"}) {
        SCOPED_TRACE(dirs);
        const XdgFolders folders(FakeEnv({{"HOME", "/home/bob"}, {"XDG_DATA_DIRS", dirs}}));
        EXPECT_EQ(folders.sharedData(), "/usr/local/share");
    }
}

TEST(XdgFoldersTest, WithoutHomeVariableUsesThePasswordDatabase) {
    passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string home = entry->pw_dir;
    for (const Variables& variables : {Variables{}, Variables{{"HOME", ""}}}) {
        const XdgFolders folders(FakeEnv(variables));
        EXPECT_EQ(folders.userConfig(), home + "/.config");
    }
}

class XdgDocumentsTest : public testing::Test {
  protected:
    XdgFolders foldersWithUserDirs(const std::string& content) {
        config_.write("user-dirs.dirs", content);
        return XdgFolders(FakeEnv({{"HOME", "/home/bob"}, {"XDG_CONFIG_HOME", config_.path()}}));
    }

    test::TempFolder config_;
};

TEST_F(XdgDocumentsTest, NoFileMeansNoDocumentsFolder) {
    const XdgFolders folders(
        FakeEnv({{"HOME", "/home/bob"}, {"XDG_CONFIG_HOME", config_ / "missing"}}));
    EXPECT_EQ(folders.documents(), std::nullopt);
}

TEST_F(XdgDocumentsTest, ReadsTheDocumentsEntry) {
    struct Case {
        const char* description;
        const char* content;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"below home", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/bob/Documents"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
        {"among others, with comments",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
         "/home/bob/Dokumente"},
        {"blanks around the equals sign", "  XDG_DOCUMENTS_DIR = \"$HOME/My Docs\"\n",
         "/home/bob/My Docs"},
        {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/say \\\"hi\\\"\"\n", "/home/bob/say \"hi\""},
        {"last assignment wins",
         "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/New\"\n", "/home/bob/New"},
        {"no newline at the end", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "/home/bob/Docs"},
        {"home itself", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", std::nullopt},
        {"home itself with a slash", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
        {"home itself, absolute", "XDG_DOCUMENTS_DIR=\"/home/bob\"\n", std::nullopt},
        {"commented out", "#XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", std::nullopt},
        {"other entries only", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
        {"similar name", "XDG_DOCUMENTS_DIRS=\"$HOME/Documents\"\n", std::nullopt},
        {"relative path", "XDG_DOCUMENTS_DIR=\"Documents\"\n", std::nullopt},
        {"unquoted", "XDG_DOCUMENTS_DIR=$HOME/Documents\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(foldersWithUserDirs(c.content).documents(), c.expected);
    }
}

TEST_F(XdgDocumentsTest, FindsTheFileBelowTheDefaultConfigFolder) {
    config_.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    const XdgFolders folders(FakeEnv({{"HOME", config_.path()}}));
    EXPECT_EQ(folders.documents(), config_ / "Documents");
}

}  // namespace
}  // namespace tx
