#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "devservice/httplib_config.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx::test {

// An HTTP or HTTPS server on 127.0.0.1 with a port of the system's choosing, serving on its own
// thread until the object goes.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {}
    LoopbackHttpServer(const std::string& certificate, const std::string& key)
        : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
          secure_(true) {}
    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& routes() { return *server_; }

    // Binds and starts serving; false when the server could not be set up.
    bool start() {
        if (!server_->is_valid()) {
            return false;
        }
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            return false;
        }
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            ended_ = true;
        });
        // The socket already listens; wait until stop() can reach the serving loop.
        while (!server_->is_running() && !ended_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !ended_;
    }

    void stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string address(const std::string& path) const {
        return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
               path;
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    bool secure_ = false;
    int port_ = 0;
    std::atomic<bool> ended_ = false;
    std::thread thread_;
};

// A self-signed certificate for 127.0.0.1 and its key, made by the openssl program.
struct SelfSignedCertificate {
    std::string certificate;
    std::string key;
};

inline bool MakeSelfSignedCertificate(const TempFolder& folder, SelfSignedCertificate& made) {
    made = {folder / "cert.pem", folder / "key.pem"};
    return RunProgram(
               "/usr/bin/openssl",
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", made.key, "-out", made.certificate}) == 0;
}

}  // namespace tx::test
