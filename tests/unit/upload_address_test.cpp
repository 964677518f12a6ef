#include "formupload/upload_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formupload/wininet_step_errors.h"

namespace tx {
namespace {

TEST(UploadAddressTest, SplitsHostPortAndPathWithQuery) {
    struct Case {
        std::string address;
        std::string scheme, host;
        int port;
        std::string pathAndQuery;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/upload", "http", "127.0.0.1", 8080, "/upload"},
        {"https://up.example.com/a/b.php?x=1&y=%20", "https", "up.example.com", 443,
         "/a/b.php?x=1&y=%20"},
        {"HTTP://Example.com", "http", "Example.com", 80, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const Result<UploadAddress> split = SplitUploadAddress(c.address);
        ASSERT_TRUE(split) << split.message();
        EXPECT_EQ(split->scheme, c.scheme);
        EXPECT_EQ(split->host, c.host);
        EXPECT_EQ(split->port, c.port);
        EXPECT_EQ(split->pathAndQuery, c.pathAndQuery);
    }
}

TEST(UploadAddressTest, RefusesAddressesAConnectionCannotBeMadeFrom) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"ftp://127.0.0.1/upload", wininet_error::kUnrecognizedScheme},
        {"file:///tmp/upload", wininet_error::kUnrecognizedScheme},
        {"127.0.0.1/upload", wininet_error::kUnrecognizedScheme},
        {"http://", wininet_error::kInvalidUrl},
        {"http://127.0.0.1:99999/upload", wininet_error::kInvalidUrl},
        {"", wininet_error::kInvalidUrl},
    };
    for (const auto& [address, code] : cases) {
        const Result<UploadAddress> split = SplitUploadAddress(address);
        ASSERT_FALSE(split) << address;
        EXPECT_EQ(split.error().code, code) << address;
        EXPECT_EQ(split.message(), WinInetErrorText(code)) << address;
    }
}

TEST(WinInetStepErrorsTest, NumbersWithoutATextGetTheUnknownText) {
    EXPECT_EQ(WinInetErrorText(wininet_error::kTimeout), "The operation timed out");
    EXPECT_EQ(WinInetErrorText(0), "Unknown Network Error Context");
    EXPECT_EQ(WinInetErrorText(wininet_error::kNotEnoughMemory), "Unknown Network Error Context");
}

}  // namespace
}  // namespace tx
