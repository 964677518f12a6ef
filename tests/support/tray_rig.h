#pragma once

// A logging session under virtual time: the real session controller with the real schedule,
// activity, idle and clock rules, the real record builder, request cache and activity history
// in a temporary folder; the desktop, the input, the service's clock and the windows scripted.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/activity_history_document.h"
#include "engine/auxiliary_screenshots.h"
#include "engine/ctray.h"
#include "engine/server_clock.h"
#include "engine/slot_image_files.h"
#include "foundation/config_store.h"
#include "foundation/random_code.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "protocol/deployment_settings.h"
#include "protocol/project_state.h"
#include "protocol/session_options.h"
#include "queue/activity_list.h"
#include "queue/auxiliary_capture_record.h"
#include "queue/auxiliary_history.h"
#include "queue/record_session.h"
#include "queue/request_cache.h"
#include "queue/screen_record_builder.h"
#include "queue/screen_record_hooks.h"
#include "queue/user_operation_history.h"
#include "tests/support/recording_idle_check_view.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_session_lifecycle.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/scripted_session_seams.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_event_loop.h"
#include "tests/support/virtual_time_task_runner.h"

namespace tx::test {

// The record sequence and what the session does around each record.
class RigRecordSession final : public RecordSession, public ScreenRecordHooks {
  public:
    explicit RigRecordSession(ActivityHistoryDocument& history) : history_(history) {}
    RecordSessionValues recordValues() const override { return values; }
    void advanceRecordSequence() override { ++values.sequence; }
    void slotLogged(const SlotValues& slot) override {
        (void)history_.addSlot({slot.project, slot.task, slot.logTime, false});
    }
    void recordStored() override { ++recordsStored; }

    RecordSessionValues values{"12", "session-key", 1, false, 60};
    int recordsStored = 0;

  private:
    ActivityHistoryDocument& history_;
};

class TrayRig {
  public:
    // 2026-12-14 08:58:00 UTC, a Monday.
    static constexpr int64_t kStart = 1797238680;

    explicit TrayRig(uint64_t seed = 7) : random(seed) {
        std::filesystem::create_directories(cacheFolder);
        std::filesystem::create_directories(imageFolder);
        serverClock.NS_SetServerReferenceTime(kStart);
        options.userId = "12";
        options.loggedIn = true;
        config.open(folder / "config.xml", folder / "legacy.xml");
        ProjectRecord project{"34", "native", "Web Site", "", true, {}, {}};
        project.tasks.push_back({"5", "Design", "", false});
        ProjectRecord other{"35", "native", "Shop", "", true, {}, {}};
        other.settings.screenshotsPerSlot = 2;
        other.tasks.push_back({"7", "Checkout", "", false});
        projects.replaceList({project, other});
        chooseProject(0);
        tray = std::make_unique<CTray>(TrayParts{
            loop, ui, log, serverClock, [this] { return ping(); }, clock, operations, config,
            options, projects, lifecycle,
            TraySlotParts{tasks, capturer, images, builder, foreground, screensaver, random,
                          auxiliary, recordSession, logTimes},
            TrayActivityParts{
                activities, history, "https://service.test/offline?x=1&userid=",
                [] {
                    return Result<WebPageToken>(WebPageToken{"1797238680", "s3cr3tT0ken"});
                }},
            "Tembrix"});
    }

    // Makes project `index` and its first task current, as the dialogs do.
    void chooseProject(size_t index) {
        (void)projects.setProjectBeingEdited(index);
        (void)projects.confirmTask(0, "");
    }

    // Logs in and confirms the first project's task: the session starts.
    void startSession() {
        tray->loggedIn();
        tray->projectConfirmed();
        tray->RecordActivityHandler(1);
    }

    // The service's clock: the true time, which wall-clock jumps do not move.
    int64_t serviceNow() const { return kStart + (clock.bootSeconds() - kBoot); }
    // The sync ping: `servicePing` when set (a real ping to a service), else the scripted one.
    // Its answer comes `syncTime` after it was sent.
    bool ping() {
        ++pings;
        loop.spendWorkTime(syncTime);
        if (servicePing) {
            return servicePing();
        }
        if (online) {
            serverClock.NS_SetServerReferenceTime(serviceNow());
        }
        return online;
    }

    void advance(std::chrono::seconds duration) { loop.advance(duration); }

    // The request files of the cache folder, by name.
    std::vector<std::string> requestFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(cacheFolder)) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static constexpr int64_t kBoot = 5000;

    TempFolder folder;
    std::string cacheFolder = folder / "req_cache";
    std::string imageFolder = folder / "images";
    VirtualClock clock{kStart, kBoot};
    VirtualEventLoop loop{clock};
    RecordingLogger log;
    ServerClock serverClock{clock, log};
    RandomSource random;
    UserOperationHistory operations{serverClock};
    ConfigStore config{log};
    SessionOptions options;
    ProjectState projects;
    RecordingSessionUi ui;
    RecordingSessionLifecycle lifecycle;
    VirtualTimeTaskRunner tasks{loop};
    ScriptedSlotCapturer capturer{imageFolder};
    SlotImageFiles images{imageFolder, SystemFileIo()};
    ActivityList activities;
    ActivityHistoryDocument history{folder / "activity_history.xml", log};
    RigRecordSession recordSession{history};
    AuxiliaryHistory auxiliaryHistory;
    std::unique_ptr<TextCodec> codec = MakeTextCodec().value();
    ScreenRecordBuilder builder{{cacheFolder, DeploymentSettings{}.cacheKey, recordSession,
                                 recordSession, activities, operations, auxiliaryHistory,
                                 serverClock, *codec, SystemFileIo(), log}};
    AuxiliaryCaptureRecorder auxiliaryRecorder{
        {cacheFolder, auxiliaryHistory, serverClock, SystemFileIo(), log}};
    std::vector<int64_t> auxiliaryCaptures;
    CaptureLogTimes logTimes;
    AuxiliaryScreenshots auxiliary{{auxiliaryRecorder, logTimes, images, serverClock,
                                    [this](int64_t t, const ScreenshotProjectOptions&) {
                                        auxiliaryCaptures.push_back(t);
                                        return 0;
                                    },
                                    tasks, log}};
    ScriptedForegroundWindow foreground;
    ScriptedScreensaver screensaver;
    bool online = true;
    std::function<bool()> servicePing;
    std::chrono::milliseconds syncTime{0};
    int pings = 0;
    std::unique_ptr<CTray> tray;
};

}  // namespace tx::test
