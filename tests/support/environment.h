#pragma once

#include <cstdint>
#include <cstdlib>

namespace tx::test {

// The number an environment variable gives (a knob of a long test run by hand); `otherwise`
// when it is not set or empty.
inline uint64_t NumberFromEnvironment(const char* name, uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// Requests to the test's loopback servers go straight: no proxy the environment names is used.
inline void ClearProxyEnvironment() {
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTPS_PROXY", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        unsetenv(name);
    }
}

}  // namespace tx::test
