#include "protocol/proxy_settings.h"

#include <gtest/gtest.h>

#include "foundation/login_info.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

class ProxySettingsTest : public testing::Test {
  protected:
    ProxySettings read(const std::string& proxySection) {
        folder_.write("config.xml", "<CONFIG>" + proxySection + "</CONFIG>");
        config_.open(folder_ / "config.xml", folder_ / "none.xml");
        return gSetWinHttpClientProxy(config_, secrets_, log_);
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    ConfigStore config_{log_};
    test::MemorySecretStore secrets_;
};

TEST_F(ProxySettingsTest, OnlyTheNumberOneTurnsTheProxyOn) {
    for (const char* on : {"0", "yes", "true", "2", ""}) {
        const ProxySettings proxy =
            read(std::string("<Proxy On=\"") + on + "\" Host=\"proxy.test\" Port=\"3128\"/>");
        EXPECT_FALSE(proxy.enabled()) << on;
    }
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ProxySettingsTest, HostPortUserAndStoredPasswordAreApplied) {
    ASSERT_TRUE(secrets_.store(kProxySecretKind, "pu", "pw-9").isOk());
    const ProxySettings proxy =
        read("<Proxy On=\"1\" Host=\"proxy.test\" Port=\"3128\" UserName=\"pu\"/>");
    EXPECT_EQ(proxy.hostAndPort, "proxy.test:3128");
    EXPECT_EQ(proxy.userName, "pu");
    EXPECT_EQ(proxy.password, "pw-9");
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "main|gSetWinHttpClientProxy|Setting proxy proxy.test:3128",
                                "main|gSetWinHttpClientProxy|Setting proxy username pu",
                                "main|gSetWinHttpClientProxy|Setting proxy password",
                            }));
    EXPECT_FALSE(log_.contains("pw-9"));
}

TEST_F(ProxySettingsTest, MissingPortAndUserLeaveThemOut) {
    const ProxySettings proxy = read("<Proxy On=\"1\" Host=\"proxy.test\"/>");
    EXPECT_EQ(proxy.hostAndPort, "proxy.test:0");
    EXPECT_EQ(proxy.userName, "");
    EXPECT_EQ(proxy.password, "");
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{"main|gSetWinHttpClientProxy|Setting proxy proxy.test:0"}));
}

}  // namespace
}  // namespace tx
