// The object storage client's pure parts: content types from the first bytes, the Signature V4
// of a request, and the reading of the storage token's hexadecimal text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/content_sniffing.h"
#include "protocol/s3_request_signer.h"
#include "protocol/storage_token.h"

namespace tx {
namespace {

using namespace std::string_literals;

TEST(ContentSniffingTest, ImageSignaturesAndTheFallbacks) {
    struct Case {
        std::string head;
        const char* type;
    };
    const Case cases[] = {
        {"\xFF\xD8\xFF\xE0\x00\x10JFIF"s, "image/jpeg"},
        {"\xFF\xD8\xFF"s, "image/jpeg"},
        {"\xFF\xD8\xFE\x00"s, "application/octet-stream"},
        {"\x89PNG\r\n\x1A\n\x00\x00"s, "image/png"},
        {"\x89PNG\r\n\x1A"s, "application/octet-stream"},
        {"GIF87a..."s, "image/gif"},
        {"GIF89a..."s, "image/gif"},
        {"GIF88a..."s, "text/plain"},
        {"BM\x36\x00\x00\x00"s, "image/bmp"},
        {"\x00\x00\x01\x00\x01\x00"s, "image/x-icon"},
        {"\x00\x00\x02\x00\x01\x00"s, "image/x-icon"},
        {"RIFF\x12\x34\x56\x78WEBPVP8 "s, "image/webp"},
        {"RIFF\x12\x34\x56\x78WAVEfmt "s, "application/octet-stream"},
        {"plain words\r\n"s, "text/plain"},
        {""s, "text/plain"},
        {std::string(600, 'a') + "\x01"s, "text/plain"},
        {std::string(100, 'a') + "\x1B"s, "text/plain"},
        {std::string(100, 'a') + "\x1C"s, "application/octet-stream"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SniffContentType(c.head), c.type) << testing::PrintToString(c.head);
    }
}

// The published Signature V4 example of an S3 PUT object ("Welcome to Amazon S3.").
TEST(S3RequestSignerTest, SignsThePublishedExample) {
    const S3Credentials credentials{"AKIAIOSFODNN7EXAMPLE",
                                    "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", "us-east-1"};
    const std::string bodyHash = Sha256Hex("Welcome to Amazon S3.");
    ASSERT_EQ(bodyHash, "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072");
    const S3SignedRequest request{"PUT",
                                  "/" + S3UriEncode("test$file.text", true),
                                  "",
                                  {{"Host", "examplebucket.s3.amazonaws.com"},
                                   {"Date", " Fri, 24 May 2013   00:00:00 GMT "},
                                   {"x-amz-date", "20130524T000000Z"},
                                   {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
                                   {"X-Amz-Content-Sha256", bodyHash}},
                                  bodyHash};
    EXPECT_EQ(SignatureV4Authorization(request, credentials, AmzDate(1369353600)),
              "AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/"
              "aws4_request, SignedHeaders=date;host;x-amz-content-sha256;x-amz-date;"
              "x-amz-storage-class, Signature="
              "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd");
}

TEST(S3RequestSignerTest, UriEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(S3UriEncode("a b/c~d_e.f-g+h=é", false), "a%20b%2Fc~d_e.f-g%2Bh%3D%C3%A9");
    EXPECT_EQ(S3UriEncode("screen_thumb_9.jpg/x", true), "screen_thumb_9.jpg/x");
}

TEST(StorageTokenTest, HexTextGivesOneByteAPairAndReportsBadPairs) {
    std::vector<std::string> bad;
    const auto collect = [&bad](std::string_view pair) { bad.emplace_back(pair); };
    EXPECT_EQ(TokenBytes("00ff7Fa0", collect), "\x00\xff\x7f\xa0"s);
    EXPECT_EQ(TokenBytes("41424", collect), "AB");
    EXPECT_EQ(TokenBytes("41zz42g1", collect),
              "A\x00"
              "B\x00"s);
    EXPECT_EQ(bad, (std::vector<std::string>{"zz", "g1"}));
}

TEST(StorageTokenTest, KeyAndVectorMustBeWholeHexadecimal) {
    const std::string bytes(16, 'x');
    const std::string key = "00112233445566778899aabbccddeeff0011223344556677";
    EXPECT_FALSE(DecryptStorageToken(bytes, key.substr(2), "0102030405060708"));
    EXPECT_FALSE(DecryptStorageToken(bytes, key, "01020304050607zz"));
    EXPECT_FALSE(EncryptStorageToken({"a", "b"}, key, "010203"));
    const Result<std::string> token =
        EncryptStorageToken({"id", "se+cret"}, key, "0102030405060708");
    ASSERT_TRUE(token);
    const Result<StorageKeyPair> keys =
        DecryptStorageToken(TokenBytes(*token, {}), key, "0102030405060708");
    ASSERT_TRUE(keys) << keys.message();
    EXPECT_EQ(keys->accessKeyId, "id");
    EXPECT_EQ(keys->secretKey, "se+cret");
}

}  // namespace
}  // namespace tx
