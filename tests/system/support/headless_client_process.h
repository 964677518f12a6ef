#pragma once

// The headless client as a program against a development service started by the test: the
// service on free loopback ports with its clock placed by the test, the client's data folder,
// configuration and private folders in a temporary folder, its password typed into a fifo.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/unique_fd.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/client_devservice_fixture.h"
#include "tests/system/support/devservice_process.h"

namespace tx::test {

class HeadlessClientProcess {
  public:
    // `seed` is the service's seed file text; the client logs in as the seed's alice.
    HeadlessClientProcess(const TempFolder& folder, std::string seed)
        : folder_(folder), seed_(std::move(seed)) {
        std::filesystem::create_directories(folder_ / "runtime");
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
        writeConfig();
    }

    std::string dataFolder() const { return folder_ / "data/tembrix"; }
    std::string database() const { return folder_ / "service.db"; }
    int httpPort() const { return httpPort_; }

    // (Re)starts the service on the same ports and database with its clock `offset` seconds ahead
    // of this machine's and `faults` (fault address form fields) in force; false with its output
    // in `why` when it did not come up. The addresses a stopped service handed out (put
    // addresses in queued requests) stay valid.
    bool startService(int64_t offset, const std::vector<std::string>& faults, std::string& why) {
        service_.reset();
        std::vector<std::string> arguments{"--http",         std::to_string(httpPort_),
                                           "--https",        std::to_string(httpsPort_),
                                           "--seed",         folder_.write("seed.ini", seed_),
                                           "--db",           database(),
                                           "--clock-offset", std::to_string(offset)};
        for (const std::string& fault : faults) {
            arguments.insert(arguments.end(), {"--fault", fault});
        }
        service_ = std::make_unique<DevServiceProcess>(std::string(TX_APP_FOLDER) + "txdevservice",
                                                       arguments, folder_ / "service.txt");
        const bool ready = service_->waitUntilReady(httpPort_);
        why = ReadWholeFile(folder_ / "service.txt");
        return ready;
    }

    void stopService() { service_.reset(); }

    // Starts the client with its output in `outputFile` and types `password`; `stopSignal`
    // stops it when the object goes.
    std::unique_ptr<RunningProgram> startClient(const std::string& outputFile, int stopSignal,
                                                const std::string& password = kPassword) {
        // A fresh fifo each time: what an earlier client never read is not typed again.
        const std::string input = folder_ / "input";
        ::unlink(input.c_str());
        if (::mkfifo(input.c_str(), 0600) != 0) {
            return nullptr;
        }
        // An end held open here keeps the client's open from waiting for a writer.
        heldInput_.reset(::open(input.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        if (!type(password)) {
            return nullptr;
        }
        SpawnOptions options;
        options.environment = EnvironmentWith({"XDG_DATA_HOME=" + (folder_ / "data"),
                                               "XDG_CONFIG_HOME=" + (folder_ / "config"),
                                               "XDG_RUNTIME_DIR=" + (folder_ / "runtime")});
        // The client trusts the service through its configuration, not the environment.
        std::erase_if(options.environment, [](const std::string& entry) {
            return entry.rfind("SSL_CERT_FILE=", 0) == 0;
        });
        options.outputFile = outputFile;
        options.errorFile = outputFile;
        options.inputFile = input;
        options.stopSignal = stopSignal;
        return std::make_unique<RunningProgram>(
            std::string(TX_APP_FOLDER) + "txclient-headless",
            std::vector<std::string>{"--project", "Web Site", "--task", "Design",
                                     "--password-stdin"},
            options);
    }

    // Types `line` on the running client's standard input.
    bool type(const std::string& line) {
        const std::string typed = line + "\n";
        return ::write(heldInput_.get(), typed.data(), typed.size()) ==
               static_cast<ssize_t>(typed.size());
    }

  private:
    // The service's HTTPS address, its certificate and its object storage.
    void writeConfig() const {
        const std::string https = "127.0.0.1:" + std::to_string(httpsPort_);
        folder_.write("data/tembrix/config.xml",
                      "<?xml version=\"1.0\"?>\n<CONFIG><Server HostName=\"" + https +
                          "\" CaBundle=\"" + database() + ".cert.pem\" StorageEndpoint=\"https://" +
                          https + "\" /><Login UserName=\"" + kUserName + "\" /></CONFIG>\n");
    }

    const TempFolder& folder_;
    const std::string seed_;
    const int httpPort_ = FreeLoopbackPort();
    const int httpsPort_ = FreeLoopbackPort();
    std::unique_ptr<DevServiceProcess> service_;
    UniqueFd heldInput_;
};

}  // namespace tx::test
