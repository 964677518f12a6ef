#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "protocol/project_list_request.h"
#include "protocol/task_list_request.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/project_requests_test.h"

namespace tx {
namespace {

// A dispatcher that checks each body's `auth` over its section, as the service does, and answers
// the project and task list requests.
class ProjectsLoopbackTest : public test::ProjectRequestsTest {
  protected:
    void SetUp() override {
        ProjectRequestsTest::SetUp();
        server_.routes().Post("/vud3/dispatcher.php", [](const httplib::Request& request,
                                                         httplib::Response& response) {
            response.set_content(Answer(request.body), "text/plain; charset=utf-8");
        });
        ASSERT_TRUE(server_.start());
        winInet_.passOnTo(wininet_);
        winHttp_.passOnTo(winhttp_);
        dispatcher_ = server_.address("/vud3/dispatcher.php");
    }

    static std::string Answer(const std::string& body) {
        const size_t start = body.find("userid=");
        const size_t auth = body.find("&auth=");
        if (start == std::string::npos || auth == std::string::npos ||
            body.substr(auth + 6, 40) !=
                test::ReferenceHmacHex(test::kSigningKey, body.substr(start, auth - start))) {
            return "statuscode=2&reason=400100";
        }
        if (body.starts_with("action=getproject&")) {
            return "statuscode=1&project=34:native:Caf%C3%A9[colon]Bar:x&project_now_allowed=";
        }
        return "statuscode=1&activity=5:D%C3%A9sign;6:Review&activity_always_active=6\r\n";
    }

    test::LoopbackHttpServer server_;
    WinInetTransport wininet_{*codec_, log_};
    WinHttpTransport winhttp_{*codec_};
};

TEST_F(ProjectsLoopbackTest, ProjectAndTaskListsTravelOverBothTransports) {
    for (HttpVariation variation : {HttpVariation::WinInet, HttpVariation::WinHttp}) {
        variation_ = variation;
        state_.replaceList({});
        ASSERT_TRUE(refreshBeforeLogging(context()).ok);
        const ProjectList list = state_.projects();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "Café:Bar");

        const TaskListOutcome tasks = getActivity(context(), 0);
        ASSERT_TRUE(tasks.ok);
        EXPECT_EQ(tasks.tokenRefresh, 0);
        EXPECT_EQ(state_.project(0)->tasks,
                  (TaskList{{"5", "Désign", "", false}, {"6", "Review", "", true}}));
    }
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
}

}  // namespace
}  // namespace tx
