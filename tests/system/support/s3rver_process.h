#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace tx::test {

// s3rver, an S3-compatible server from npm, run with node by s3rver_server.js on 127.0.0.1 with
// one key pair and the given buckets; stopped when the object goes. The package is looked for in
// $TX_NODE_PACKAGES (scripts/install-test-packages.sh puts it there).
class S3rverProcess {
  public:
    // Why the server cannot run here (no node, no package); empty when it can.
    static std::string Unavailable() {
        if (!FileExists("/usr/bin/node")) {
            return "node is not installed (scripts/install-deps.sh installs it)";
        }
        if (PackageFolder().empty() ||
            !FileExists(PackageFolder() + "/node_modules/@20minutes/s3rver/package.json")) {
            return "@20minutes/s3rver is not installed in $TX_NODE_PACKAGES (run the tests "
                   "through scripts/with-session-services.sh, which installs it with "
                   "scripts/install-test-packages.sh)";
        }
        return {};
    }

    S3rverProcess(const std::string& dataFolder, const std::string& accessKeyId,
                  const std::string& secretKey, const std::string& buckets) {
        SpawnOptions options;
        options.outputToPipe = true;
        server_ = std::make_unique<RunningProgram>(
            "/usr/bin/node",
            std::vector<std::string>{
                std::string(TX_SOURCE_DIR) + "/tests/system/support/s3rver_server.js",
                PackageFolder(), dataFolder, accessKeyId, secretKey, buckets},
            options);
        const std::string line = server_->readLine();
        if (line.rfind("listening ", 0) == 0) {
            port_ = std::stoi(line.substr(10));
        }
    }

    // The port it serves plain HTTP on; -1 when it did not start.
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    static std::string PackageFolder() {
        const char* folder = std::getenv("TX_NODE_PACKAGES");
        return folder == nullptr ? std::string() : std::string(folder);
    }

    std::unique_ptr<RunningProgram> server_;
    int port_ = -1;
};

}  // namespace tx::test
