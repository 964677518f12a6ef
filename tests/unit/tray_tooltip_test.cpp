#include "ui/model/tray_tooltip.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

struct TooltipCase {
    const char* product;
    const char* user;
    bool suspended;
    std::string shown;
};

TEST(TrayTooltip, NamesProductVersionUserAndState) {
    const TooltipCase cases[] = {
        {"Tembrix Client", "abcdefghijkl", false,
         "Tembrix Client V1.6\r\nUser: abcdefghijkl\r\nStatus: active"},
        {"Tembrix Client", "abcdefghijklm", false,
         "Tembrix Client V1.6\r\nUser: abcdefghijkl...\r\nStatus: active"},
        {"Tembrix Client", "bob", true, "Tembrix Client V1.6\r\nUser: bob\r\nStatus: suspended"},
        {"Tembrix Client", "", false, "Tembrix Client V1.6\r\nUser: \r\nStatus: active"},
        // Twelve two-byte characters are twelve characters: shown in full.
        {"P",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9",
         false,
         "P V1.6\r\nUser: "
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9"
         "\r\nStatus: active"},
    };
    for (const TooltipCase& c : cases) {
        EXPECT_EQ(TrayTooltip(c.product, c.user, c.suspended), c.shown) << c.user;
    }
}

TEST(TrayTooltip, NeverLongerThan127Characters) {
    const std::string product(200, 'p');
    const std::string tip = TrayTooltip(product, "bob", false);
    EXPECT_EQ(tip, std::string(127, 'p'));
    const std::string longer(120, 'p');
    EXPECT_EQ(TrayTooltip(longer, "bob", true), longer + " V1.6\r\n");
}

}  // namespace
}  // namespace tx
