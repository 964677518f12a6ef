#pragma once

// Looking for secrets where none may be: in log lines, user operations and log files.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/reply_fields.h"

namespace tx::test {

// The fields whose values are secrets in request bodies and replies: the login and web page
// tokens, the `auth` digests, the session key, the storage key and passwords.
inline constexpr const char* kSecretFields[] = {"token", "auth", "sessionkey", "bucketKey",
                                                "password"};

// The non-empty values of the secret fields of a request body or a reply.
inline std::vector<std::string> SecretFieldValues(std::string_view text) {
    std::vector<std::string> values;
    for (const char* name : kSecretFields) {
        if (std::string value = FindField(text, name); !value.empty()) {
            values.push_back(std::move(value));
        }
    }
    return values;
}

// Fails the running test for every line that holds one of `secrets`; empty secrets are skipped.
inline void ExpectNoSecretIn(const std::vector<std::string>& lines,
                             const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) {
            continue;
        }
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(secret), std::string::npos)
                << "secret " << secret << " in " << line;
        }
    }
}

}  // namespace tx::test
