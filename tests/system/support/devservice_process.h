#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devservice/httplib_config.h"
#include "tests/support/run_program.h"

namespace tx::test {

// The development service started with `arguments` (no shell), its output in `outputFile`;
// stopped with SIGTERM when the object goes.
class DevServiceProcess {
  public:
    DevServiceProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& outputFile)
        : service_(program, arguments, OutputInto(outputFile)) {}

    // Waits until the service answers on `port` (plain HTTP) or has ended; true when it answers.
    bool waitUntilReady(int port) {
        httplib::Client client("127.0.0.1", port);
        for (int attempt = 0; attempt < 200 && !service_.hasEnded(); ++attempt) {
            if (auto reply = client.Get("/devservice/ready"); reply && reply->status == 200) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    static SpawnOptions OutputInto(const std::string& file) {
        SpawnOptions options;
        options.outputFile = file;
        options.errorFile = file;
        return options;
    }

    RunningProgram service_;
};

}  // namespace tx::test
