#pragma once

#include <string>

#include "protocol/project_request_context.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/session_test.h"

namespace tx::test {

// A logged-in session whose project and task requests go to `dispatcher_` over `variation_`.
class ProjectRequestsTest : public LoggedInSessionTest {
  protected:
    // The transport the current variation sends with.
    ScriptedTransport& transport() {
        return variation_ == HttpVariation::WinInet ? winInet_ : winHttp_;
    }

    // The one body posted so far.
    std::string postedBody() {
        EXPECT_EQ(transport().posts.size(), 1u);
        return transport().posts.empty() ? std::string() : transport().posts.back().body;
    }

    bool logged(const std::string& line) const { return log_.timesLogged(line) > 0; }

    const ProjectRequestContext& context() const { return context_; }

    HttpVariation variation_ = HttpVariation::WinHttp;
    std::string dispatcher_ = kDispatcher;
    ProjectRequestContext context_ = projectContext([this] {
        return RequestTarget{dispatcher_, true, variation_};
    });
};

}  // namespace tx::test
