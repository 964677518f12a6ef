#include "foundation/config_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/config_values.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::ReadWholeFile;
using test::RecordingLogger;
using test::TempFolder;

constexpr const char* kEmptyConfig = "<?xml version=\"1.0\"?>\n<CONFIG />\n";

class ConfigStoreTest : public ::testing::Test {
  protected:
    std::string configPath() const { return folder_ / "config.xml"; }
    std::string legacyPath() const { return folder_ / "cwd/config.ini.xml"; }

    void open() { store_.open(configPath(), legacyPath()); }

    TempFolder folder_;
    RecordingLogger log_;
    ConfigStore store_{log_};
};

TEST_F(ConfigStoreTest, FreshFolderGivesAnEmptyRootSavedAtOnce) {
    open();
    EXPECT_EQ(ReadWholeFile(configPath()), kEmptyConfig);
    EXPECT_EQ(store_.read(cfg::kServerHostName), "");
}

TEST_F(ConfigStoreTest, FileIsUtf8WithoutByteOrderMark) {
    open();
    store_.write(cfg::kLoginUserName, "Zoë");
    ASSERT_TRUE(store_.save());
    const std::string text = ReadWholeFile(configPath());
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("UserName=\"Zo\xC3\xAB\""), std::string::npos);
}

TEST_F(ConfigStoreTest, NewSectionIsAppendedAsLastChildWithOneAttribute) {
    folder_.write("config.xml", "<CONFIG><Server HostName=\"a\"/><Login UserName=\"b\"/></CONFIG>");
    open();
    store_.write(cfg::kProxyHost, "proxy.example");
    ASSERT_TRUE(store_.save());
    const std::string text = ReadWholeFile(configPath());
    const auto login = text.find("<Login");
    const auto proxy = text.find("<Proxy Host=\"proxy.example\" />");
    ASSERT_NE(proxy, std::string::npos) << text;
    EXPECT_GT(proxy, login);
}

TEST_F(ConfigStoreTest, NewAttributeGoesLastAndExistingOneChangesInPlace) {
    folder_.write("config.xml", "<CONFIG><Proxy Host=\"h\" Port=\"8080\"/></CONFIG>");
    open();
    store_.write(cfg::kProxyHost, "other");
    store_.write(cfg::kProxyUserName, "bob");
    ASSERT_TRUE(store_.save());
    EXPECT_NE(
        ReadWholeFile(configPath()).find("<Proxy Host=\"other\" Port=\"8080\" UserName=\"bob\" />"),
        std::string::npos);
}

TEST_F(ConfigStoreTest, OnlyTheFirstSectionOfANameIsUsed) {
    folder_.write("config.xml",
                  "<CONFIG><Login UserName=\"first\"/><Login UserName=\"second\"/></CONFIG>");
    open();
    EXPECT_EQ(store_.read(cfg::kLoginUserName), "first");
    store_.write(cfg::kLoginUserName, "changed");
    ASSERT_TRUE(store_.save());
    const std::string text = ReadWholeFile(configPath());
    EXPECT_NE(text.find("UserName=\"changed\""), std::string::npos);
    EXPECT_NE(text.find("UserName=\"second\""), std::string::npos);
}

TEST_F(ConfigStoreTest, QuotesAndMarkupInValuesSurviveASaveAndReload) {
    open();
    const std::string tricky = "a\"b'<c>&d";
    store_.write(cfg::kIntegrationName, tricky);
    ASSERT_TRUE(store_.save());

    ConfigStore reopened(log_);
    reopened.open(configPath(), legacyPath());
    EXPECT_EQ(reopened.read(cfg::kIntegrationName), tricky);
}

TEST_F(ConfigStoreTest, WritesStayInMemoryUntilSaved) {
    open();
    store_.writeNumber(cfg::kProxyPort, 3128);
    EXPECT_EQ(store_.read(cfg::kProxyPort), "3128");
    EXPECT_EQ(ReadWholeFile(configPath()), kEmptyConfig);
}

TEST_F(ConfigStoreTest, ReadingNeverCreatesAnything) {
    open();
    EXPECT_EQ(store_.read(cfg::kWebcamMethod), "");
    ASSERT_TRUE(store_.save());
    EXPECT_EQ(ReadWholeFile(configPath()), kEmptyConfig);
}

TEST_F(ConfigStoreTest, LegacyFileIsAdoptedAndDeleted) {
    folder_.write("cwd/config.ini.xml", "<CONFIG><Login UserName=\"old\"/></CONFIG>");
    open();
    EXPECT_EQ(store_.read(cfg::kLoginUserName), "old");
    EXPECT_FALSE(std::filesystem::exists(legacyPath()));
    EXPECT_NE(ReadWholeFile(configPath()).find("old"), std::string::npos);
}

TEST_F(ConfigStoreTest, LegacyFileIsIgnoredWhenAConfigurationExists) {
    folder_.write("config.xml", "<CONFIG><Login UserName=\"current\"/></CONFIG>");
    folder_.write("cwd/config.ini.xml", "<CONFIG><Login UserName=\"old\"/></CONFIG>");
    open();
    EXPECT_EQ(store_.read(cfg::kLoginUserName), "current");
    EXPECT_TRUE(std::filesystem::exists(legacyPath()));
}

TEST_F(ConfigStoreTest, UnreadableFileIsKeptAsideNotOverwritten) {
    // A file that does not parse, or parses with another root, is nothing this program wrote.
    for (const std::string broken : {"<CONFIG><Login UserName=\"x\"", "<OTHER a=\"1\"/>"}) {
        SCOPED_TRACE(broken);
        std::filesystem::remove(configPath() + ".bad");
        folder_.write("config.xml", broken);
        ConfigStore store(log_);
        store.open(configPath(), legacyPath());
        EXPECT_EQ(ReadWholeFile(configPath() + ".bad"), broken);
        EXPECT_EQ(ReadWholeFile(configPath()), kEmptyConfig);
        EXPECT_TRUE(log_.contains("config.xml.bad"));
    }
}

TEST_F(ConfigStoreTest, DocumentWithoutRootGetsOne) {
    folder_.write("config.xml", "<OTHER a=\"1\"/>");
    open();
    store_.write(cfg::kLoggingOn, "1");
    ASSERT_TRUE(store_.save());
    EXPECT_NE(ReadWholeFile(configPath()).find("<CONFIG>"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(configPath() + ".bad"), "<OTHER a=\"1\"/>");
}

TEST_F(ConfigStoreTest, FailedSaveKeepsTheDocumentInMemoryAndLogs) {
    open();
    store_.write(cfg::kLoginUserName, "kept");
    std::filesystem::remove_all(folder_.path());  // the folder is gone: nothing can be written
    EXPECT_FALSE(store_.save());
    EXPECT_EQ(store_.read(cfg::kLoginUserName), "kept");
    EXPECT_TRUE(log_.contains("Cannot save the configuration"));
}

TEST_F(ConfigStoreTest, RemoveDropsOnlyThatAttribute) {
    folder_.write("config.xml", "<CONFIG><Login UserName=\"u\" Password=\"AB\"/></CONFIG>");
    open();
    store_.remove(cfg::kLoginPassword);
    store_.remove(cfg::kProxyPassword);  // no section: nothing happens
    ASSERT_TRUE(store_.save());
    const std::string text = ReadWholeFile(configPath());
    EXPECT_EQ(text.find("Password"), std::string::npos);
    EXPECT_NE(text.find("UserName=\"u\""), std::string::npos);
    EXPECT_EQ(text.find("<Proxy"), std::string::npos);
}

TEST_F(ConfigStoreTest, TypedReadsUseTheValueRules) {
    folder_.write("config.xml", "<CONFIG><Webcam On=\"TRUE\" Method=\"\"/></CONFIG>");
    open();
    EXPECT_TRUE(store_.readYesNo(cfg::kWebcamOn, false));
    EXPECT_EQ(store_.readNumber(cfg::kWebcamMethod, cfg::kDefaultWebcamMethod), 4);
    EXPECT_EQ(store_.readNumber(cfg::kWebcamSleep, cfg::kDefaultWebcamSleepMs), 3000);
}

}  // namespace
}  // namespace tx
