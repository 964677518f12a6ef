#include "protocol/s3_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tx {
namespace {

TEST(S3AnswerTest, EtagIsTheHeaderValueWithoutBlanksOrLineEnd) {
    const struct {
        const char* line;
        std::optional<std::string> etag;
    } kCases[] = {
        {"ETag: \"9b2cf535f27731c974343645a3985328\"\r\n", "\"9b2cf535f27731c974343645a3985328\""},
        {"etag:\tabc \r\n", "abc"},
        {"ETAG:x", "x"},
        // A value of blanks and a line end only is none, not the line end.
        {"ETag: \r\n", std::nullopt},
        {"ETag:", std::nullopt},
        {"Content-Type: text/xml\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(EtagOfHeaderLine(c.line), c.etag) << c.line;
    }
}

TEST(S3AnswerTest, RefusalNamesTheStatusAndTheErrorDocumentsCodeAndMessage) {
    EXPECT_EQ(S3RefusalText(403,
                            "<Error><Code>SignatureDoesNotMatch</Code><Message>No match"
                            "</Message></Error>"),
              "HTTP 403 SignatureDoesNotMatch: No match");
    EXPECT_EQ(S3RefusalText(500, "<Error><Code>InternalError</Code>"), "HTTP 500 InternalError");
    EXPECT_EQ(S3RefusalText(404, "<Code>unterminated"), "HTTP 404");
    EXPECT_EQ(S3RefusalText(301, "<Code>PermanentRedirect</Code>"),
              "HTTP 301: the storage service redirected the request; redirects are not followed");
}

}  // namespace
}  // namespace tx
