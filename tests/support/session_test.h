#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/client_session.h"
#include "tests/support/reference_digests.h"

namespace tx::test {

// A client session as a test fixture: after every test no log line or user operation may hold
// a secret of the session.
template <class Session = ClientSession<>>
class SessionTest : public testing::Test, public Session {
  protected:
    void TearDown() override { this->expectNoSecretLogged(); }
};

// A session logged in from the start, as an accepted login of kSessionUserId leaves it.
class LoggedInSessionTest : public SessionTest<> {
  protected:
    LoggedInSessionTest() { setLoggedIn(); }

    // The `auth` value of `signingText` in this session, computed straight from the crypto
    // library.
    static std::string Auth(const std::string& signingText) {
        return ReferenceHmacHex(kSigningKey, signingText);
    }
};

}  // namespace tx::test
