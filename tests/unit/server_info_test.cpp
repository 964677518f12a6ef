#include "foundation/server_info.h"

#include <gtest/gtest.h>

#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

TEST(DispatcherAddress, FollowsTheLocationOrTheProtocol) {
    struct Case {
        const char* location;
        const char* protocol;
        const char* expected;
    };
    const Case cases[] = {
        {"http://base.example/x", "https", "http://base.example/x/vud3/dispatcher.php"},
        {"https://base.example", "http", "https://base.example/vud3/dispatcher.php"},
        {"host.example", "HTTP", "http://host.example/vud3/dispatcher.php"},
        {"host.example", "", "https://host.example/vud3/dispatcher.php"},
        {"host.example", "HttpS", "https://host.example/vud3/dispatcher.php"},
        {"host.example", "ftp", "http://host.example/vud3/dispatcher.php"},
        {"", "https", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DispatcherAddress(c.location, c.protocol), c.expected) << c.location;
    }
}

TEST(CertificateCheckOn, OnlyExplicitOffWordsSwitchItOff) {
    for (const char* on : {"", "1", "true", "TRUE", "yes", "anything"}) {
        EXPECT_TRUE(CertificateCheckOn(on)) << on;
    }
    for (const char* off : {"0", "false", "No", "OFF"}) {
        EXPECT_FALSE(CertificateCheckOn(off)) << off;
    }
}

TEST(ParseHttpVariation, OnlyWinHttpInAnyCaseSelectsIt) {
    EXPECT_EQ(ParseHttpVariation("WinHttp"), HttpVariation::WinHttp);
    EXPECT_EQ(ParseHttpVariation("winhttp"), HttpVariation::WinHttp);
    EXPECT_EQ(ParseHttpVariation("wininet"), HttpVariation::WinInet);
    EXPECT_EQ(ParseHttpVariation("win http"), HttpVariation::WinInet);
    EXPECT_EQ(ParseHttpVariation(""), HttpVariation::WinInet);
}

TEST(WebPageAddresses, UseTheHostAndSchemeOfThePrimaryDispatcher) {
    const WebPageAddresses pages =
        MakeWebPageAddresses("https://time.example:8443/vud3/dispatcher.php");
    EXPECT_EQ(pages.retrievePassword,
              "https://time.example:8443/app/client.cgi?action=retrieve_password");
    EXPECT_EQ(pages.viewActivities,
              "https://time.example:8443/app/client.cgi?action=view_activities&userid=");
    EXPECT_EQ(pages.refreshToken,
              "https://time.example:8443/app/client.cgi?action=refresh_token&userid=");
    EXPECT_EQ(MakeWebPageAddresses("http://plain.example/vud3/dispatcher.php").addOfflineTime,
              "http://plain.example/app/client.cgi?action=add_offline_time&userid=");
}

class ReadServerInfoTest : public ::testing::Test {
  protected:
    void SetUp() override { config_.open(folder_ / "config.xml", folder_ / "none.xml"); }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    ConfigStore config_{log_};
    BuiltInServers builtIn_{"primary.example", "backup.example", "https://backup2.example"};
};

TEST_F(ReadServerInfoTest, MissingLocationsUseTheBuiltInOnes) {
    const ServerInfo info = ReadServerInfo(config_, builtIn_, log_);
    EXPECT_EQ(info.dispatchers[0], "https://primary.example/vud3/dispatcher.php");
    EXPECT_EQ(info.dispatchers[1], "https://backup.example/vud3/dispatcher.php");
    EXPECT_EQ(info.dispatchers[2], "https://backup2.example/vud3/dispatcher.php");
    EXPECT_TRUE(info.validateCertificate);
    EXPECT_EQ(info.variation, HttpVariation::WinInet);
    EXPECT_TRUE(log_.contains(
        "trace|ReadServerInfo|PrimaryServerLocation=https://primary.example/vud3/dispatcher.php "
        "BackupServerLocation=https://backup.example/vud3/dispatcher.php "
        "BackupServerLocation2=https://backup2.example/vud3/dispatcher.php"));
    EXPECT_TRUE(log_.contains("trace|ReadServerInfo|Validate Certificate = 1"));
}

TEST_F(ReadServerInfoTest, StoredValuesWin) {
    config_.write(cfg::kServerHostName, "mine.example");
    config_.write(cfg::kServerProtocol, "http");
    config_.write(cfg::kServerValidateCert, "off");
    config_.write(cfg::kHttpVariation, "WINHTTP");
    const ServerInfo info = ReadServerInfo(config_, builtIn_, log_);
    EXPECT_EQ(info.dispatchers[0], "http://mine.example/vud3/dispatcher.php");
    EXPECT_EQ(info.dispatchers[1], "http://backup.example/vud3/dispatcher.php");
    EXPECT_FALSE(info.validateCertificate);
    EXPECT_EQ(info.variation, HttpVariation::WinHttp);
    EXPECT_EQ(info.pages.viewFilters,
              "http://mine.example/app/client.cgi?action=view_filters&userid=");
    EXPECT_FALSE(log_.contains("Validate Certificate = 1"));
    EXPECT_TRUE(log_.contains("certificate check is switched off"));
}

}  // namespace
}  // namespace tx
