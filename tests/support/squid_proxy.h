#pragma once

// A squid proxy on 127.0.0.1 that asks for basic authentication, started for one test and
// stopped with it.

#include <crypt.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx::test {

inline constexpr const char* kSquidProgram = "/usr/sbin/squid";
inline constexpr const char* kSquidBasicAuth = "/usr/lib/squid/basic_ncsa_auth";

class SquidProxy {
  public:
    SquidProxy(std::string user, std::string password)
        : user_(std::move(user)), password_(std::move(password)) {}
    ~SquidProxy() { stop(); }
    SquidProxy(const SquidProxy&) = delete;
    SquidProxy& operator=(const SquidProxy&) = delete;

    static bool installed() {
        return std::filesystem::exists(kSquidProgram) && std::filesystem::exists(kSquidBasicAuth);
    }

    // Starts squid and waits until it accepts connections; false when it does not.
    bool start() {
        port_ = FreeLoopbackPort();
        if (port_ <= 0 || !writePasswordFile()) {
            return false;
        }
        writeConfiguration();
        SpawnOptions options;
        options.stopSignal = SIGKILL;
        squid_ = std::make_unique<RunningProgram>(
            kSquidProgram, std::vector<std::string>{"-N", "-f", folder_ / "squid.conf"}, options);
        if (!squid_->started()) {
            return false;
        }
        for (int i = 0; i < 200; ++i) {
            if (Accepts(port_)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void stop() { squid_.reset(); }

    int port() const { return port_; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    static bool Accepts(int port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool connected =
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return connected;
    }

    // An MD5-crypt entry, which the basic authentication helper reads.
    bool writePasswordFile() {
        crypt_data data{};
        const char* hash = crypt_r(password_.c_str(), "$1$txproxy$", &data);
        if (hash == nullptr || hash[0] != '$') {
            return false;
        }
        std::ofstream(folder_ / "passwd") << user_ << ":" << hash << "\n";
        // The proxy reads and logs in the folder as its own unprivileged user.
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
        std::filesystem::permissions(folder_ / "passwd", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::others_read);
        return true;
    }

    void writeConfiguration() const {
        const std::string dir = folder_.path();
        std::ofstream conf(folder_ / "squid.conf");
        conf << "http_port 127.0.0.1:" << port_ << "\n"
             << "auth_param basic program " << kSquidBasicAuth << " " << dir << "/passwd\n"
             << "auth_param basic realm tx-test\n"
             << "acl authenticated proxy_auth REQUIRED\n"
             << "http_access allow authenticated\n"
             << "http_access deny all\n"
             << "cache deny all\n"
             << "access_log none\n"
             << "cache_log " << dir << "/cache.log\n"
             << "pid_filename none\n"
             << "coredump_dir " << dir << "\n"
             << "shutdown_lifetime 0 seconds\n";
        if (geteuid() == 0) {
            conf << "cache_effective_user proxy\n";
        }
    }

    std::string user_;
    std::string password_;
    TempFolder folder_;
    int port_ = 0;
    std::unique_ptr<RunningProgram> squid_;
};

}  // namespace tx::test
