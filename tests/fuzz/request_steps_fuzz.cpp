// The client's request steps as the dialogs run them, each answered with a made-up reply: the
// login button, the project list, both project refreshes, the task list, a new task, the filter
// sync and the integration fetch. The input's values (separated by NUL bytes) answer the posts
// in the order they are made; once they are used up a post gets no reply.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/login_flow.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/support_expectations.h"
#include "tests/support/login_flow_rig.h"
#include "tests/support/login_session.h"
#include "tests/support/memory_secret_store.h"

namespace {

// The privacy and integration pages, which show nothing.
class SilentPages final : public tx::FilterPageView, public tx::IntegrationPageView {
  public:
    void clearStatus() override {}
    void showStatus(const std::string&, tx::StatusColour) override {}
    void setControlsEnabled(bool) override {}
    void refillFilterLists(const tx::FilterTexts&) override {}
    void showIntegration(const tx::IntegrationInformation&) override {}
};

void Login(tx::test::LoginSession& session) {
    tx::test::MemorySecretStore secrets;
    tx::BuiltInServers builtIn;
    tx::test::LoginFlowRig rig(tx::test::LoginFlowRigParts{
        session.config_, secrets, builtIn, session.log_, session.operations_, session.login_,
        [&session] { return session.state_.hasActiveProject(); }, [] {}, [] {}});
    (void)rig.press({"jane@example.com", "S3cret!pw", true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    tx::test::LoginSession session;
    session.config_.write(tx::cfg::kServerHostName, "primary.example");
    session.config_.write(tx::cfg::kServerAltHostName, "backup.example");
    for (const std::string& reply : input.all()) {
        session.winInet_.reply(reply);
        session.winHttp_.reply(reply);
    }

    Login(session);
    if (session.session_.userId().empty()) {
        // Refused: the requests that follow still meet the replies, as after an earlier login.
        session.setLoggedIn();
    }
    const tx::ProjectRequestContext context = session.projectContext();
    (void)session.getProjects(context);
    (void)session.refreshBeforeLogging(context);
    (void)session.refreshDuringLoggingTime(context);
    (void)session.getActivity(context, 0);
    (void)session.createActivity(context, "Design", "the start page");
    SilentPages pages;
    const tx::RequestTarget target = session.login_.target();
    (void)session.syncFilters(target, pages);
    (void)session.fetchIntegration(target, "jira", pages);
    tx::fuzz::AbortOnSupportFailure();
    return 0;
}
