#include "protocol/deployment_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tx {
namespace {

// The deployment's keys come from its environment once; what it does not set stays built in.
TEST(DeploymentSettings, TheEnvironmentOverridesEachKeyItSets) {
    const std::map<std::string, std::string> environment = {
        {"TEMBRIX_LOGIN_MARKER", "[in-out]"},
        {"TEMBRIX_PHRASE_PREFIX", "ourphrase0"},
        {"TEMBRIX_TEST_INSTALLATION_HOST", "staging.example"},
        {"TEMBRIX_CACHE_KEY", "K"},
        {"TEMBRIX_STORAGE_TOKEN_KEY", ""},
    };
    const DeploymentSettings settings =
        ReadDeploymentSettings([&](const char* name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            return found == environment.end() ? std::nullopt
                                              : std::optional<std::string>(found->second);
        });
    const DeploymentSettings builtIn;
    EXPECT_EQ(settings.loginMarker, "[in-out]");
    EXPECT_EQ(settings.phrasePrefix, "ourphrase0");
    EXPECT_EQ(settings.testInstallationHost, "staging.example");
    EXPECT_EQ(settings.cacheKey, "K");
    // Empty or not set: the built-in value.
    EXPECT_EQ(settings.storageTokenKeyHex, builtIn.storageTokenKeyHex);
    EXPECT_EQ(settings.storageTokenIvHex, builtIn.storageTokenIvHex);
}

TEST(DeploymentSettings, AnEmptyEnvironmentGivesTheBuiltInKeys) {
    const DeploymentSettings settings =
        ReadDeploymentSettings([](const char*) { return std::optional<std::string>(); });
    const DeploymentSettings builtIn;
    EXPECT_EQ(settings.loginMarker, builtIn.loginMarker);
    EXPECT_EQ(settings.phrasePrefix, builtIn.phrasePrefix);
    EXPECT_EQ(settings.testInstallationHost, builtIn.testInstallationHost);
    EXPECT_EQ(settings.cacheKey, builtIn.cacheKey);
}

}  // namespace
}  // namespace tx
