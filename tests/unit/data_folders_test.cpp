#include "foundation/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/fixed_folders.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

TEST(JoinPath, PutsExactlyOneSlashBetween) {
    EXPECT_EQ(JoinPath("/data/tembrix/", "/snaps_repo/"), "/data/tembrix/snaps_repo/");
    EXPECT_EQ(JoinPath("/data/tembrix", "snaps_repo/"), "/data/tembrix/snaps_repo/");
    EXPECT_EQ(JoinPath("", "req_cache/"), "req_cache/");
}

TEST(DataFolderPaths, DeriveFromTheDataFolder) {
    const DataFolderPaths paths = MakeDataFolderPaths("/d/tembrix");
    EXPECT_EQ(paths.dataFolder, "/d/tembrix/");
    EXPECT_EQ(paths.configFile, "/d/tembrix/config.xml");
    EXPECT_EQ(paths.activityHistoryFile, "/d/tembrix/activity_history.xml");
    EXPECT_EQ(paths.messageHistoryFile, "/d/tembrix/message_history.xml");
    EXPECT_EQ(paths.imageFolder, "/d/tembrix/snaps_repo/");
    EXPECT_EQ(paths.requestCacheFolder, "/d/tembrix/req_cache/");
    EXPECT_EQ(MakeDataFolderPaths("").configFile, "config.xml");
}

class MigrationTest : public ::testing::Test {
  protected:
    MigrationTest() {
        folders_.userDataFolder = root_ / "data";
        folders_.documentsFolder = root_ / "Documents";
        folders_.sharedDataFolder = root_ / "shared";
    }
    std::string legacy(const std::string& name) const {
        return root_ / ("Documents/tembrix/" + name);
    }
    std::string current(const std::string& name) const { return root_ / ("data/tembrix/" + name); }

    DataFolderChoice migrate() {
        DataFolderChoice choice = ChooseDataFolder(folders_);
        MigrateLegacyConfigAndData(choice, log_);
        return choice;
    }

    void fillLegacyFolder() {
        root_.write("Documents/tembrix/config.xml", "<CONFIG old=\"1\"/>");
        root_.write("Documents/tembrix/activity_history.xml", "activity");
        root_.write("Documents/tembrix/message_history.xml", "messages");
        root_.write("Documents/tembrix/other.xml", "not copied");
        root_.write("Documents/tembrix/req_cache/req_7_600.xml", "request");
        root_.write("Documents/tembrix/req_cache/req_7_900.XML", "request in capitals");
        root_.write("Documents/tembrix/req_cache/notes.txt", "not xml");
        root_.write("Documents/tembrix/req_cache/bad/req_7_1200.xml", "in a sub-folder");
        root_.write("Documents/tembrix/snaps_repo/screen_600.jpg", "image");
    }

    test::TempFolder root_;
    test::FixedFolders folders_;
    test::RecordingLogger log_;
};

TEST_F(MigrationTest, FreshMachineCreatesTheNewFolderAndItsSubFolders) {
    const DataFolderChoice choice = migrate();
    EXPECT_EQ(choice.paths.dataFolder, current(""));
    EXPECT_TRUE(fs::is_directory(current("snaps_repo")));
    EXPECT_TRUE(fs::is_directory(current("req_cache")));
    EXPECT_FALSE(fs::exists(legacy("")));
    EXPECT_TRUE(log_.contains("trace|MigrateLegacyConfigAndData|Legacy Path: [" +
                              root_ / "Documents/tembrix" + "] (exists: 0); New Path: [" +
                              root_ / "data/tembrix" + "] (exists: 0). No need to upgrade."));
}

TEST_F(MigrationTest, OnlyLegacyFolderCopiesItsFilesOnceAndNothingElse) {
    fillLegacyFolder();
    migrate();
    EXPECT_EQ(ReadWholeFile(current("config.xml")), "<CONFIG old=\"1\"/>");
    EXPECT_EQ(ReadWholeFile(current("activity_history.xml")), "activity");
    EXPECT_EQ(ReadWholeFile(current("message_history.xml")), "messages");
    EXPECT_EQ(ReadWholeFile(current("req_cache/req_7_600.xml")), "request");
    EXPECT_EQ(ReadWholeFile(current("req_cache/req_7_900.XML")), "request in capitals")
        << "\"*.xml\" matches in any case";
    EXPECT_FALSE(fs::exists(current("other.xml")));
    EXPECT_FALSE(fs::exists(current("req_cache/notes.txt")));
    EXPECT_FALSE(fs::exists(current("req_cache/bad")));
    EXPECT_FALSE(fs::exists(current("snaps_repo/screen_600.jpg")));
    EXPECT_TRUE(log_.contains("Legacy Path [" + root_ / "Documents/tembrix" +
                              "] exist, New Path [" + root_ / "data/tembrix" +
                              "] not exists, need to migrate."));
    EXPECT_TRUE(log_.contains("Cache Path => " + current("req_cache/")));
    EXPECT_TRUE(log_.contains("Copy cache file from [" + legacy("req_cache/req_7_600.xml") +
                              "] to [" + current("req_cache/req_7_600.xml") + "]"));

    // A second start finds the new folder and copies nothing, even newer legacy files.
    root_.write("Documents/tembrix/message_history.xml", "newer messages");
    root_.write("Documents/tembrix/req_cache/req_7_1800.xml", "newer request");
    const DataFolderChoice again = migrate();
    EXPECT_FALSE(again.migrationNeeded());
    EXPECT_EQ(ReadWholeFile(current("message_history.xml")), "messages");
    EXPECT_FALSE(fs::exists(current("req_cache/req_7_1800.xml")));
}

TEST_F(MigrationTest, BothFoldersPresentCopiesNothing) {
    fillLegacyFolder();
    root_.write("data/tembrix/config.xml", "<CONFIG new=\"1\"/>");
    migrate();
    EXPECT_EQ(ReadWholeFile(current("config.xml")), "<CONFIG new=\"1\"/>");
    EXPECT_FALSE(fs::exists(current("activity_history.xml")));
    EXPECT_TRUE(log_.contains("(exists: 1); New Path: [" + root_ / "data/tembrix" +
                              "] (exists: 1). No need to upgrade."));
}

TEST_F(MigrationTest, WithoutDocumentsTheLegacyFolderIsInTheSharedDataFolder) {
    folders_.documentsFolder.reset();
    root_.write("shared/tembrix/config.xml", "<CONFIG shared=\"1\"/>");
    const DataFolderChoice choice = migrate();
    EXPECT_EQ(choice.legacyFolder, root_ / "shared/tembrix");
    EXPECT_EQ(ReadWholeFile(current("config.xml")), "<CONFIG shared=\"1\"/>");
}

TEST_F(MigrationTest, UnusableNewFolderFallsBackToTheLegacyFolder) {
    root_.write("data", "a file where the folder should be");
    const DataFolderChoice choice = migrate();
    EXPECT_EQ(choice.paths.dataFolder, legacy(""));
    EXPECT_TRUE(fs::is_directory(legacy("snaps_repo")));
}

}  // namespace
}  // namespace tx
