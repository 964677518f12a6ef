// Drains a backlog of queued screen records into the development service with the real cache
// sender over loopback HTTP, and prints how fast it went and the sending process's CPU time per
// record. The images are posted as the form upload posts them (tests/support/form_upload_double.h).
//
// Usage: cache_sender_bench <service HTTP port> <service database> <work folder> <user name>
//                           <password> [records]
// bench/run-cache-sender-bench.sh starts the service and runs it.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "devservice/logged_time_store.h"
#include "foundation/logger.h"
#include "protocol/login_request.h"
#include "tests/support/cache_sender_rig.h"
#include "tests/support/devservice_client_login.h"
#include "tests/support/slot_record_writer.h"

namespace {

constexpr int kDefaultRecords = 1000;
constexpr int64_t kFirstSlot = 1790000400;
// About the size of a shrunk screenshot of two monitors.
constexpr std::size_t kScreenshotSize = 150 * 1024;
constexpr double kCpuTargetMs = 5.0;
constexpr double kWallTargetS = 60.0;

double Milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// User and system CPU time of this process so far, in milliseconds.
std::pair<double, double> CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {Milliseconds(usage.ru_utime), Milliseconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr,
                     "usage: %s <port> <service database> <work folder> <user name> <password> "
                     "[records]\n",
                     argv[0]);
        return 1;
    }
    const int port = std::atoi(argv[1]);
    const std::string database = argv[2];
    const std::string work = argv[3];
    const int records = argc == 7 ? std::atoi(argv[6]) : kDefaultRecords;

    tx::NullLogger log;
    tx::test::DevServiceClientLogin client(work, log);
    if (const int result = client.logIn(port, argv[4], argv[5]);
        result != tx::LoginRequest::kLoggedIn) {
        std::fprintf(stderr, "login failed (%d)\n", result);
        return 1;
    }
    tx::test::CacheSenderRig rig({work, client.services(), client.userId(), client.target(),
                                  client.projects(), client.operations(), port});
    tx::test::SlotRecordWriter writer(rig.cacheFolder, rig.imageFolder,
                                      {client.userId(), client.sessionKey(), 1, true, 60},
                                      client.serverClock(), client.codec(), log);
    writer.screenshotSize = kScreenshotSize;
    for (int n = 0; n < records; ++n) {
        if (!writer.write({.logTime = kFirstSlot + n * 600, .webcam = true})) {
            std::fprintf(stderr, "cannot write record %d\n", n);
            return 1;
        }
    }

    const auto [userBefore, systemBefore] = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    const std::size_t left = rig.drain(records);
    const double wallS =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto [userAfter, systemAfter] = CpuMs();

    auto store = tx::dev::LoggedTimeStore::Open(database);
    std::size_t uploaded = 0;
    if (store) {
        for (const tx::dev::StoredScreenRecord& record :
             store.value()->recordsOf(client.userId())) {
            uploaded += record.imagesUploaded ? 1 : 0;
        }
    }
    const double userMs = userAfter - userBefore;
    const double systemMs = systemAfter - systemBefore;
    const double cpuPerRecord = (userMs + systemMs) / records;
    std::printf(
        "records drained:        %d (%zu left in the cache, %zu with images at the service)\n",
        records, left, uploaded);
    std::printf("wall time:              %.2f s (%.1f records/s)\n", wallS, records / wallS);
    std::printf("client CPU:             %.0f ms user + %.0f ms system\n", userMs, systemMs);
    std::printf("client CPU per record:  %.2f ms\n", cpuPerRecord);
    std::printf("targets:                CPU <= %.0f ms/record %s, backlog < %.0f s %s\n",
                kCpuTargetMs, cpuPerRecord <= kCpuTargetMs ? "met" : "MISSED", kWallTargetS,
                wallS < kWallTargetS ? "met" : "MISSED");
    return left == 0 && uploaded == static_cast<std::size_t>(records) ? 0 : 1;
}
