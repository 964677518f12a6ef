// txdevservice: the development service. See devservice/README.md.

#include <csignal>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "devservice/command_line.h"
#include "devservice/dispatcher.h"
#include "devservice/fault_injector.h"
#include "devservice/form_upload_route.h"
#include "devservice/http_routes.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "devservice/self_signed_certificate.h"
#include "devservice/service_database.h"
#include "devservice/storage_routes.h"
#include "devservice/upload_request_log.h"

namespace {

using namespace tx::dev;

ServiceSettings SettingsFor(const CommandLine& line, ServiceSettings settings) {
    settings.loginMarker = line.loginMarker.value_or(settings.loginMarker);
    settings.phrasePrefix = line.phrasePrefix.value_or(settings.phrasePrefix);
    settings.mytimeToleranceSeconds =
        line.mytimeToleranceSeconds.value_or(settings.mytimeToleranceSeconds);
    settings.clockOffsetSeconds = line.clockOffsetSeconds.value_or(settings.clockOffsetSeconds);
    return settings;
}

tx::Status AddFaults(const CommandLine& line, FaultInjector& faults) {
    for (const std::string& text : line.faults) {
        tx::Result<FaultRule> rule = ParseFaultRule(FormBody(text));
        if (!rule) {
            return tx::Status::fail("--fault " + text + ": " + rule.message());
        }
        faults.add(std::move(rule).value());
    }
    return tx::Status::ok();
}

// The HTTPS server with the given certificate, or with one made now beside the database.
tx::Result<std::unique_ptr<httplib::Server>> MakeHttpsServer(const CommandLine& line) {
    std::string certificate = line.certificateFile;
    std::string key = line.keyFile;
    if (certificate.empty()) {
        certificate = line.databaseFile + ".cert.pem";
        key = line.databaseFile + ".key.pem";
        if (tx::Status made = MakeSelfSignedCertificate(certificate, key); !made) {
            return made.error();
        }
    }
    auto server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    if (!server->is_valid()) {
        return tx::Result<std::unique_ptr<httplib::Server>>::fail("cannot use the certificate " +
                                                                  certificate);
    }
    return std::unique_ptr<httplib::Server>(std::move(server));
}

// Binds `server` on 127.0.0.1; the port it listens on, or -1.
int Bind(httplib::Server& server, int port) {
    if (port == 0) {
        return server.bind_to_any_port("127.0.0.1");
    }
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

struct Listener {
    std::unique_ptr<httplib::Server> server;
    const char* scheme;
    int port;
};

tx::Result<std::vector<Listener>> MakeListeners(const CommandLine& line) {
    std::vector<Listener> listeners;
    if (line.httpPort) {
        listeners.push_back({std::make_unique<httplib::Server>(), "http", *line.httpPort});
    }
    if (line.httpsPort) {
        tx::Result<std::unique_ptr<httplib::Server>> secure = MakeHttpsServer(line);
        if (!secure) {
            return secure.error();
        }
        listeners.push_back({std::move(secure).value(), "https", *line.httpsPort});
    }
    for (Listener& listener : listeners) {
        listener.port = Bind(*listener.server, listener.port);
        if (listener.port < 0) {
            return tx::Result<std::vector<Listener>>::fail(std::string("cannot listen for ") +
                                                           listener.scheme);
        }
    }
    return listeners;
}

std::string BaseAddress(const Listener& listener) {
    return std::string(listener.scheme) + "://127.0.0.1:" + std::to_string(listener.port);
}

// The service's own addresses: the first listener's (plain HTTP when the service has it) and
// the HTTPS one.
void SetOwnAddresses(const std::vector<Listener>& listeners, ServiceSettings& settings) {
    settings.ownAddress = BaseAddress(listeners.front());
    for (const Listener& listener : listeners) {
        if (std::string_view(listener.scheme) == "https") {
            settings.ownSecureAddress = BaseAddress(listener);
        }
    }
}

// Serves until SIGINT or SIGTERM.
void Serve(std::vector<Listener>& listeners, const sigset_t& stopSignals) {
    std::vector<std::thread> threads;
    for (Listener& listener : listeners) {
        std::cout << "listening " << listener.scheme << " 127.0.0.1:" << listener.port << std::endl;
        threads.emplace_back([&listener] { listener.server->listen_after_bind(); });
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    for (Listener& listener : listeners) {
        listener.server->stop();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

int Fail(const std::string& message) {
    std::cerr << "txdevservice: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocked before any thread starts, so that only the waiting main thread takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const tx::Result<CommandLine> line =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line) {
        return Fail(line.message() + "\n" + kUsage);
    }
    const tx::Result<SeedData> seed = LoadSeedFile(line->seedFile);
    if (!seed) {
        return Fail(seed.message());
    }
    tx::Result<std::unique_ptr<ServiceDatabase>> db = ServiceDatabase::Open(line->databaseFile);
    if (!db) {
        return Fail(db.message());
    }
    if (tx::Status loaded = (*db)->loadSeed(*seed); !loaded) {
        return Fail("cannot load the seed: " + loaded.message());
    }
    tx::Result<std::unique_ptr<ObjectStore>> objects = ObjectStore::Open(line->databaseFile);
    if (!objects) {
        return Fail(objects.message());
    }
    tx::Result<std::unique_ptr<LoggedTimeStore>> loggedTime =
        LoggedTimeStore::Open(line->databaseFile);
    if (!loggedTime) {
        return Fail(loggedTime.message());
    }
    tx::Result<std::unique_ptr<UploadRequestLog>> uploads =
        UploadRequestLog::Open(line->databaseFile);
    if (!uploads) {
        return Fail(uploads.message());
    }
    FaultInjector faults;
    if (tx::Status added = AddFaults(*line, faults); !added) {
        return Fail(added.message());
    }
    tx::Result<std::vector<Listener>> listeners = MakeListeners(*line);
    if (!listeners) {
        return Fail(listeners.message());
    }
    ServiceSettings settings = SettingsFor(*line, seed->settings);
    SetOwnAddresses(*listeners, settings);
    const ServiceClock clock = SystemServiceClock(settings.clockOffsetSeconds);
    Dispatcher dispatcher(**db, **loggedTime, settings, seed->options, clock);
    WebPages pages(**db, **loggedTime, **objects, settings, clock);
    HttpRoutes routes(dispatcher, faults, **db, pages, clock);
    StorageRoutes storage(**objects, settings, clock, faults);
    FormUploadRoute formUpload(**loggedTime, **objects, **db, faults, **uploads, clock);
    for (Listener& listener : listeners.value()) {
        routes.install(*listener.server);
        storage.install(*listener.server);
        formUpload.install(*listener.server);
    }
    Serve(listeners.value(), stopSignals);
    return 0;
}
