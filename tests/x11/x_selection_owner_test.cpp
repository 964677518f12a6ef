#include "platform/x11/x_selection_owner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/x11/test_screen.h"

namespace tx {
namespace {

// A tray host shows itself by owning its selection; the check sees it come and go.
TEST(XSelectionOwnerCheck, SeesTheSelectionTakenAndGivenUp) {
    const XDisplayHandle display = test::OpenTestDisplay();
    ASSERT_TRUE(display);
    const std::string name = "_TX_TEST_SELECTION_" + std::to_string(getpid());
    const Atom selection = XInternAtom(display.get(), name.c_str(), False);
    const Window window =
        XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 0, 0, 1, 1, 0, 0, 0);

    XSelectionOwnerCheck check(name);
    EXPECT_FALSE(check.owned());
    XSetSelectionOwner(display.get(), selection, window, CurrentTime);
    XSync(display.get(), False);
    EXPECT_TRUE(check.owned());
    XDestroyWindow(display.get(), window);
    XSync(display.get(), False);
    EXPECT_FALSE(check.owned());
}

}  // namespace
}  // namespace tx
