#include "tests/support/ui_client_rig.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

// The windows' tests stand on this rig: it must reach the service and assemble a session.
TEST(UiClientRig, LogsInToTheLoopbackServiceAndAssemblesTheSession) {
    test::UiClientRig rig;
    ASSERT_EQ(rig.started, StartupOutcome::Ready);
    EXPECT_FALSE(rig.logIn("alice@example.com", "wrong"));
    ASSERT_TRUE(rig.logIn());
    ASSERT_NE(rig.client().tray(), nullptr);
    const ProjectList projects = rig.client().projects().projects();
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].name, "Web Site");
    EXPECT_TRUE(rig.client().projects().hasActiveProject());
}

TEST(UiClientRig, WebPagesCarryTheUserAndATokenOnceLoggedIn) {
    test::UiClientRig rig;
    EXPECT_FALSE(rig.client().webPageAddress(WebPage::Projects, {}));
    ASSERT_TRUE(rig.logIn());
    const Result<std::string> page = rig.client().webPageAddress(WebPage::Projects, {});
    ASSERT_TRUE(page) << page.message();
    EXPECT_NE(page.value().find("12"), std::string::npos) << page.value();
    EXPECT_NE(page.value().find("&token="), std::string::npos) << page.value();
}

}  // namespace
}  // namespace tx
