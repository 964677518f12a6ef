#include "foundation/digests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/hex.h"

namespace tx {
namespace {

std::string Repeat(char byte, size_t count) {
    return std::string(count, byte);
}

std::string BytesFrom(uint8_t first, uint8_t last) {
    std::string bytes;
    for (int value = first; value <= last; ++value) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

bool IsLowerHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DigestsTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
    }

    std::unique_ptr<TextCodec> codec_;
};

// RFC 1321, appendix A.5.
TEST_F(DigestsTest, Md5MatchesTheReferenceVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890"
         "123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, expected] : cases) {
        const auto fromBytes = Md5Hex(text);
        ASSERT_TRUE(fromBytes.isOk()) << fromBytes.message();
        EXPECT_EQ(*fromBytes, expected) << text;
        const auto fromText = Md5Hex(text, *codec_);
        ASSERT_TRUE(fromText.isOk()) << fromText.message();
        EXPECT_EQ(*fromText, expected) << text;
    }
}

TEST_F(DigestsTest, Md5DigestsTheNarrowForm) {
    // U+00E9 narrows to the single byte E9, not to its two UTF-8 bytes.
    EXPECT_EQ(*Md5Hex("\xC3\xA9", *codec_), "3406877694691ddd1dfb0aca54681407");
    EXPECT_EQ(*Md5Hex("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
    // U+0100 has no narrow form and is digested as "?".
    EXPECT_EQ(*Md5Hex("\xC4\x80", *codec_), "d1457b72c3fb323a2671125aef3eab5d");
}

// RFC 2202, section 3.
TEST(HmacSha1Test, MatchesTheReferenceVectors) {
    struct Case {
        std::string key;
        std::string message;
        std::string expected;
    };
    const Case cases[] = {
        {Repeat('\x0b', 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Repeat('\xaa', 20), Repeat('\xdd', 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {BytesFrom(0x01, 0x19), Repeat('\xcd', 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Repeat('\x0c', 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {Repeat('\xaa', 80), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {Repeat('\xaa', 80),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
        {"", "", "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto mac = HmacSha1(c.key, c.message);
        ASSERT_TRUE(mac.isOk()) << mac.message();
        EXPECT_EQ(LowerHex(std::string(mac->begin(), mac->end())), c.expected);
        const auto hex = HmacSha1Hex(c.message, c.key);
        ASSERT_TRUE(hex.isOk()) << hex.message();
        EXPECT_EQ(*hex, c.expected);
    }
}

TEST_F(DigestsTest, EmptyMessageWithAFortyCharacterKeyGivesFortyHexDigits) {
    const std::string key = "0123456789abcdef0123456789abcdef01234567";
    const auto hex = HmacSha1Hex("", key, *codec_);
    ASSERT_TRUE(hex.isOk()) << hex.message();
    EXPECT_EQ(hex->size(), 40u);
    EXPECT_TRUE(IsLowerHex(*hex));
    EXPECT_EQ(*hex, "ea581bfa5d90b66f38d9a509e3e4785da1865109");
}

TEST_F(DigestsTest, HmacTextsAreNarrowedFirst) {
    const auto fromText = HmacSha1Hex("caf\xC3\xA9", "cl\xC3\xA9", *codec_);
    ASSERT_TRUE(fromText.isOk()) << fromText.message();
    EXPECT_EQ(*fromText, "b4b3618b8ea7b06af3f38f8372f350199fcdd422");
    EXPECT_EQ(*fromText, *HmacSha1Hex("caf\xE9", "cl\xE9"));
}

TEST(SigningKeyPrefixTest, KeepsAtMostFortyBytes) {
    const std::string key64(64, 'k');
    EXPECT_EQ(SigningKeyPrefix(key64), std::string(40, 'k'));
    EXPECT_EQ(SigningKeyPrefix(std::string(40, 'k')), std::string(40, 'k'));
    EXPECT_EQ(SigningKeyPrefix("short key"), "short key");
    EXPECT_EQ(SigningKeyPrefix(""), "");
}

}  // namespace
}  // namespace tx
