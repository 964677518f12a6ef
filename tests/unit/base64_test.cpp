#include "foundation/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tx {
namespace {

TEST(Base64DecodeTest, DecodesLeniently) {
    const std::pair<std::string, std::string> cases[] = {
        // RFC 4648, section 10.
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        // White space anywhere.
        {"Zm9v\r\nYmFy\n", "foobar"},
        {" Zm 9v\tYg== ", "foob"},
        // Missing padding.
        {"Zm9vYg", "foob"},
        {"Zm8", "fo"},
        {"Z", ""},
        // Characters outside the alphabet are skipped.
        {"Zm9v*YmFy!", "foobar"},
        {"Zm9v-_YmFy", "foobar"},
        {"Zm9v\xC3\xA9YmFy", "foobar"},
        // Decoding stops at the first "=".
        {"Zg==Zm9v", "f"},
        {"=Zm9v", ""},
        {"Zm9=v", "fo"},
        // All 8-bit values come through, a zero byte included.
        {"/+8A", std::string("\xFF\xEF\x00", 3)},
        {"AAECAwQF", std::string("\x00\x01\x02\x03\x04\x05", 6)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Base64Decode(text), expected) << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace tx
