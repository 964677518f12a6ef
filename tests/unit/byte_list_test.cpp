#include "foundation/byte_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tx {
namespace {

TEST(ByteListTest, WritesEveryUtf8ByteAndTheTerminatingZero) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "0x00"},
        {"ab", "0x610x620x00"},
        {"\xC3\xA9", "0xC30xA90x00"},          // U+00E9
        {"\xE2\x82\xAC", "0xE20x820xAC0x00"},  // U+20AC
        {"\t\n", "0x090x0A0x00"},              // two digits, upper case
        {"Task 1", "0x540x610x730x6B0x200x310x00"},
        {"a&b=c", "0x610x260x620x3D0x630x00"},  // form separators are bytes too
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ByteList(text), expected) << text;
    }
}

}  // namespace
}  // namespace tx
