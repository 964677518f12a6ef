#pragma once

// A working day under virtual time: the real session controller, record builder, request cache
// and cache sender of TrayRig's session, logged in with the client's own login request to the
// development service's dispatcher in the same process. The service's clock is the true time of
// the simulation (moved by the loop and by system sleep, not by wall-clock jumps); the service
// can go offline and its clock can be moved. The person answers every screenshot notification
// after 15 seconds; the idle check is answered only when the day's script says so.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devservice/logged_time_store.h"
#include "protocol/login_request.h"
#include "protocol/project_list.h"
#include "protocol/reply_fields.h"
#include "protocol/server_ping.h"
#include "protocol/session_services.h"
#include "protocol/session_values.h"
#include "queue/cache_sender.h"
#include "queue/request_cache.h"
#include "queue/upload_addresses.h"
#include "tests/support/fixed_system_info.h"
#include "tests/support/in_process_dev_service.h"
#include "tests/support/in_process_transport.h"
#include "tests/support/quick_sleep.h"
#include "tests/support/recording_sender_session.h"
#include "tests/support/scripted_uploader.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tray_rig.h"

namespace tx::test {

class SimulatedDayRig {
  public:
    static constexpr const char* kDispatcher = "https://service.test/vud3/dispatcher.php";
    // The timer of the cache sender's passes, apart from the session's own.
    static constexpr TimerId kSenderPassTimer = 90;
    static constexpr std::chrono::seconds kStep{5};
    static constexpr std::chrono::seconds kAnswerDelay{15};

    SimulatedDayRig(uint64_t seed, const std::string& seedText)
        : tray(seed),
          service(
              serviceFolder / "service.db", seedText,
              [this] { return tray.serviceNow() + serviceClockShift; }, seed) {}

    // The client's login request: LoginRequest::kLoggedIn when the service took it. The session
    // then signs its records and pings with the login's values and the sender's passes start.
    int logIn(const std::string& userName, const std::string& password) {
        login.setCredentials(userName, password);
        lastLogin = login.LogIn(kDispatcher, HttpVariation::WinHttp);
        const int result = lastLogin.result;
        if (result != LoginRequest::kLoggedIn) {
            return result;
        }
        tray.options = login.options();
        tray.recordSession.values.userId = session.userId();
        tray.recordSession.values.sessionKey = session.sessionKey();
        senderSession.userId = session.userId();
        senderSession.target = login.target();
        tray.servicePing = [this] {
            const RequestTarget target = login.target();
            int errorCode = 0;
            return ping.doSyncTimeFromServer(target.address,
                                             target.variation == HttpVariation::WinInet,
                                             target.validateCertificate, errorCode);
        };
        tray.loop.startTimer(kSenderPassTimer, CacheSender::kTick, true, [this] { senderPass(); });
        return result;
    }

    // Moves the virtual time on in small steps; the person types every activity tick while
    // `typing` and answers an open notification kAnswerDelay after it opened.
    void advance(std::chrono::seconds duration) {
        for (std::chrono::seconds done{0}; done < duration; done += kStep) {
            tray.lifecycle.input.otherwise = typing ? InputCounts{3, 1} : InputCounts{};
            tray.loop.advance(std::min(kStep, duration - done));
            answerNotification();
        }
    }
    // Advances to `serviceTime` (seconds since 1970 of the true time).
    void advanceTo(int64_t serviceTime) {
        if (serviceTime > tray.serviceNow()) {
            advance(std::chrono::seconds(serviceTime - tray.serviceNow()));
        }
    }

    void setOnline(bool online) { transport.setOnline(online); }

    // Moves the service's clock away from the true time; the client sees it at its next sync.
    void shiftServiceClock(int64_t seconds) { serviceClockShift += seconds; }
    // The service's clock now.
    int64_t serviceClockNow() const { return tray.serviceNow() + serviceClockShift; }

    // The idle check window's OK with the code it shows, typed as `typed` makes it.
    void answerIdleCheck(const std::function<std::string(std::string)>& typed) {
        tray.tray->confirmIdleCheck(typed(tray.tray->idleCheck().code()));
    }

    // The activity items the service stored for each record, by the record's log time.
    std::map<int64_t, std::vector<dev::ActivityItem>> storedActivityItems() const {
        std::map<int64_t, std::vector<dev::ActivityItem>> items;
        for (const dev::StoredScreenRecord& record : storedRecords()) {
            items[record.logTime] = service.loggedTime().activitiesOf(record.id);
        }
        return items;
    }

    // The records the service stored for the user, in the order they arrived.
    std::vector<dev::StoredScreenRecord> storedRecords() const {
        std::vector<dev::StoredScreenRecord> records =
            service.loggedTime().recordsOf(session.userId());
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return std::stoll(a.id) < std::stoll(b.id); });
        return records;
    }

    // The actions of the posts that reached the service, in order.
    std::vector<std::string> deliveredActions() const {
        std::vector<std::string> actions;
        for (const InProcessTransport::Post& post : transport.posts()) {
            if (post.delivered) {
                actions.push_back(dev::FormBody(post.body).value("action"));
            }
        }
        return actions;
    }

    // Every file of the client's data folder by its path there, with its bytes.
    std::map<std::string, std::string> clientFiles() const {
        std::map<std::string, std::string> files;
        const std::filesystem::path root = tray.folder.path();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                files[std::filesystem::relative(entry.path(), root).string()] =
                    std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }

    TrayRig tray;
    // How far the service's clock is ahead of the true time.
    int64_t serviceClockShift = 0;
    // The service's database, apart from the client's files.
    TempFolder serviceFolder;
    InProcessDevService service;
    InProcessTransport transport{HttpVariation::WinHttp, *tray.codec,
                                 [this](const std::string& body) { return service.handle(body); }};
    SessionValues session{tray.serverClock, *tray.codec};
    FixedSystemInfo system;
    // What the last login came to, for a failure's report.
    LoginOutcome lastLogin;
    // The projects the login reply listed.
    ProjectList loginProjects;
    LoginRequest login{LoginServices{
        tray.config, Transports{transport, transport}, session, tray.serverClock, tray.clock,
        *tray.codec, system, tray.log, tray.operations, DeploymentSettings{}, "Tembrix",
        [](const std::string&) { return true; }, [](bool) {},
        [this](std::string_view reply) {
            loginProjects = ParseProjectList(FindField(reply, "project"),
                                             FindField(reply, "project_now_allowed"), *tray.codec);
        },
        [](const std::string&) {}}};
    ServerPing ping{services(), tray.serverClock};
    RequestCache cache{tray.cacheFolder, SystemFileIo(), tray.log};
    UploadAddresses uploadAddresses;
    ScriptedUploader uploader;
    RecordingSenderSession senderSession;
    // The sender runs no thread here: the loop calls its passes.
    QuickSleep sleep;
    CacheSender sender{{cache, services(), DeploymentSettings{}.cacheKey, senderSession,
                        tray.projects, uploadAddresses, tray.operations, uploader, tray.images},
                       sleep};
    bool typing = true;
    // The next notification is discarded instead of submitted.
    bool discardNext = false;
    // The log times of the slots whose notification was discarded.
    std::vector<int64_t> discarded;

  private:
    SessionServices services() {
        return SessionServices{Transports{transport, transport}, session, *tray.codec, tray.log};
    }

    void senderPass() {
        sender.runPass();
        tray.lifecycle.queued = cache.count(session.userId());
    }

    void answerNotification() {
        if (!tray.ui.pendingDecision) {
            notificationOpenedAt_ = 0;
            return;
        }
        const int64_t now = tray.serviceNow();
        if (notificationOpenedAt_ == 0) {
            notificationOpenedAt_ = now;
        }
        if (now - notificationOpenedAt_ >= kAnswerDelay.count()) {
            notificationOpenedAt_ = 0;
            if (std::exchange(discardNext, false)) {
                discarded.push_back(lastNotifiedSlot());
                tray.ui.decide(false);
            } else {
                tray.ui.decide(true);
            }
        }
    }

    int64_t lastNotifiedSlot() const {
        const std::string prefix = "screenshotNotification ";
        for (auto line = tray.ui.calls.rbegin(); line != tray.ui.calls.rend(); ++line) {
            if (line->rfind(prefix, 0) == 0) {
                return std::stoll(line->substr(prefix.size()));
            }
        }
        return 0;
    }

    int64_t notificationOpenedAt_ = 0;
};

}  // namespace tx::test
