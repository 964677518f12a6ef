#pragma once

#include <cstdint>

#include "tests/support/client_session.h"
#include "tests/support/session_test.h"

namespace tx::test {

inline constexpr const char* kPrimary = "https://primary.example/vud3/dispatcher.php";
inline constexpr const char* kBackup = "https://backup.example/vud3/dispatcher.php";
// Where the service's clock stands at the first login.
inline constexpr int64_t kLoginClock = 1790000123;

// A client session before its login. The service's clock stands at kLoginClock and takes every
// reading, as the client's own does; the machine's clock stands at 1790000000.
class LoginSession : public ClientSession<> {
  public:
    LoginSession() {
        serverClock_.now = kLoginClock;
        serverClock_.followReadings = true;
        localClock_.wall = 1790000000;
        localClock_.boot = 5000;
    }
};

using LoginSessionTest = SessionTest<LoginSession>;

}  // namespace tx::test
