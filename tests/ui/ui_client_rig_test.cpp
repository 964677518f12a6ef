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

}  // namespace
}  // namespace tx
