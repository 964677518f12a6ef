#pragma once

// The development service's dispatcher in the test's process, served over real loopback HTTP:
// the client's own transports reach it as they reach the real service. One request at a time.

#include <mutex>
#include <string>

#include "tests/support/in_process_dev_service.h"
#include "tests/support/loopback_http_server.h"

namespace tx::test {

class LoopbackDevService {
  public:
    // Throws when the seed or the database cannot be used.
    LoopbackDevService(const std::string& databaseFile, const std::string& seedText,
                       dev::ServiceClock clock)
        : service_(databaseFile, seedText, std::move(clock), 7) {
        http_.routes().Post("/vud3/dispatcher.php",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                std::lock_guard lock(mutex_);
                                response.set_content(service_.handle(request.body), "text/plain");
                            });
        if (!http_.start()) {
            throw std::runtime_error("the loopback service does not listen");
        }
    }

    // "127.0.0.1:port", as the configuration's Server/HostName holds it.
    std::string hostName() const { return "127.0.0.1:" + std::to_string(http_.port()); }

    const dev::LoggedTimeStore& loggedTime() const { return service_.loggedTime(); }

  private:
    std::mutex mutex_;
    InProcessDevService service_;
    LoopbackHttpServer http_;
};

}  // namespace tx::test
