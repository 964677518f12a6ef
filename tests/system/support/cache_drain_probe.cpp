// Logs in to a development service and empties the request cache of a data folder with the real
// cache sender, uploading through the form upload double: the client as a test sees it when it
// kills the process at random moments and starts it again.
//
// Usage: tx_cache_drain_probe <service HTTP port> <data folder> <user name> <password>
// Prints "DRAINED" and exits 0 once the user's cache is empty; exits 2 when the login fails and
// 3 when files are left after many passes.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/logger.h"
#include "platform/file_io.h"
#include "protocol/deployment_settings.h"
#include "protocol/login_request.h"
#include "queue/request_cache_session.h"
#include "tests/support/cache_sender_rig.h"
#include "tests/support/devservice_client_login.h"

namespace {

constexpr int kMostPasses = 1000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <port> <data folder> <user name> <password>\n", argv[0]);
        return 1;
    }
    const int port = std::atoi(argv[1]);
    const std::string dataFolder = argv[2];
    tx::NullLogger log;
    tx::test::DevServiceClientLogin client(dataFolder, log);
    if (const int result = client.logIn(port, argv[3], argv[4]);
        result != tx::LoginRequest::kLoggedIn) {
        std::printf("LOGIN FAILED %d\n", result);
        return 2;
    }
    tx::test::CacheSenderRig rig({dataFolder, client.services(), client.userId(), client.target(),
                                  client.projects(), client.operations(), port});
    // As at every session start: what an interrupted save left behind goes first.
    (void)tx::StartRequestCacheSession(
        rig.cache, {tx::DeploymentSettings{}.cacheKey, client.services().codec}, dataFolder,
        rig.imageFolder, client.userId(), tx::SystemFileIo(), log);
    const std::size_t left = rig.drain(kMostPasses);
    if (left != 0) {
        std::printf("LEFT %zu\n", left);
        return 3;
    }
    std::printf("DRAINED\n");
    return 0;
}
