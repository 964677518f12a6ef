#include "foundation/startup_settings.h"

#include <gtest/gtest.h>

#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

StartupSettings SettingsFrom(const std::string& config) {
    test::TempFolder folder;
    folder.write("config.xml", config);
    test::RecordingLogger log;
    ConfigStore store(log);
    store.open(folder / "config.xml", folder / "none.xml");
    return ReadStartupSettings(store);
}

TEST(StartupSettings, DefaultsForAnEmptyConfiguration) {
    const StartupSettings settings = SettingsFrom("<CONFIG/>");
    EXPECT_EQ(settings.productName, "Tembrix Client");
    EXPECT_EQ(settings.integrationName, "");
    EXPECT_EQ(settings.mainLogSwitch, 0);
    EXPECT_EQ(settings.logDaysKept, 10);
    EXPECT_FALSE(settings.imageLogging);
    EXPECT_EQ(settings.timeWidget, 0);
}

TEST(StartupSettings, StoredValues) {
    const StartupSettings settings = SettingsFrom(
        "<CONFIG><Branding ProductName=\"\"/><Logging On=\"1\" DaysKept=\"0\"/>"
        "<ImageLogging On=\"yes\"/><TimeWidget On=\"1\"/><Integration Name=\"  acme \"/></CONFIG>");
    EXPECT_EQ(settings.productName, "Tembrix Client") << "empty counts as missing";
    EXPECT_EQ(settings.mainLogSwitch, 1);
    EXPECT_EQ(settings.logDaysKept, 0);
    EXPECT_TRUE(settings.imageLogging);
    EXPECT_EQ(settings.timeWidget, 1);
    EXPECT_EQ(settings.integrationName, "acme");
}

TEST(LoginCaption, NamesTheIntegrationOnlyInIntegrationMode) {
    struct Case {
        const char* product;
        const char* integration;
        const char* caption;
    };
    const Case cases[] = {
        {"Tembrix Client", "", " Tembrix Client - Login"},
        {"Tembrix Client", "All", " Tembrix Client - Login"},
        {"Tembrix Client", "all", " Tembrix Client for All - Login"},
        {"Tembrix Client", "acme", " Tembrix Client for Acme - Login"},
        {"Time Desk", "jIRA", " Time Desk for JIRA - Login"},
    };
    for (const Case& c : cases) {
        StartupSettings settings;
        settings.productName = c.product;
        settings.integrationName = c.integration;
        EXPECT_EQ(LoginCaption(settings), c.caption) << c.integration;
    }
}

}  // namespace
}  // namespace tx
