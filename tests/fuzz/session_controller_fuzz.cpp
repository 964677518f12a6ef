// The logging session under virtual time, fed with a login reply, the current project's privacy
// options, the replies to its time sync pings and the input typed on each activity tick:
//   login reply \0 project reply \0 input pattern \0 ping reply \0 ping reply ...
// Each byte of the input pattern is one tick's input (low four bits keystrokes, the next three
// clicks), repeated for the whole run. The session runs for 45 minutes, answers the idle check
// when it asks and logs out.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "protocol/project_options.h"
#include "protocol/server_ping.h"
#include "protocol/session_options.h"
#include "protocol/session_values.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/support_expectations.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/tray_rig.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kDispatcher = "https://127.0.0.1:18443/vud3/dispatcher.php";

void ApplyProjectReply(tx::test::TrayRig& rig, const std::string& reply) {
    tx::ProjectRecord project = rig.projects.currentProject().value();
    bool multiple = false;
    tx::ProcessPrivacyOptions(reply, project.settings, multiple, rig.log);
    tx::ApplyCaptureOptions(reply, project.settings);
    rig.projects.replaceList({project});
    rig.chooseProject(0);
}

tx::InputCounts TickInput(const std::string& pattern, size_t tick) {
    if (pattern.empty()) {
        return {};
    }
    const auto byte = static_cast<unsigned char>(pattern[tick % pattern.size()]);
    return {byte & 0x0f, (byte >> 4) & 0x07};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    const std::string loginReply = input.next();
    const std::string projectReply = input.next();
    const std::string pattern = input.next();

    tx::test::TrayRig rig;
    rig.config.writeYesNo(tx::cfg::kScreenshotPromptOn, false);
    tx::ReadSessionOptions(loginReply, *rig.codec, rig.serviceNow(), rig.options);
    rig.options.userId = "12";
    rig.options.loggedIn = true;
    rig.serverClock.NS_SetServerReferenceTime(rig.options.serverTime);
    ApplyProjectReply(rig, projectReply);

    // The sync pings go through the real ping request to a transport that answers from the input.
    tx::test::ScriptedTransport winInet(tx::HttpVariation::WinInet);
    tx::test::ScriptedTransport winHttp(tx::HttpVariation::WinHttp);
    for (std::string reply : input.all()) {
        winHttp.reply(std::move(reply));
    }
    tx::SessionValues values(rig.serverClock, *rig.codec);
    values.set("12", "SeSsIoNkEy0123456789abcdefghijklmnopqrsZ",
               "5ecret5igningKey0123456789abcdef01234567");
    const tx::ServerPing ping(tx::SessionServices{{winInet, winHttp}, values, *rig.codec, rig.log},
                              rig.serverClock);
    rig.servicePing = [&ping] {
        int error = 0;
        return ping.doSyncTimeFromServer(kDispatcher, false, true, error);
    };

    size_t tick = 0;
    rig.lifecycle.input.next.push_back(TickInput(pattern, tick++));
    rig.startSession();
    for (int minute = 0; minute < 45 && !rig.ui.quitRequested; ++minute) {
        while (rig.lifecycle.input.next.size() < 8) {
            rig.lifecycle.input.next.push_back(TickInput(pattern, tick++));
        }
        rig.advance(1min);
        if (rig.ui.idleView.isOpen) {
            rig.tray->confirmIdleCheck(rig.tray->idleCheck().code());
        }
    }
    rig.tray->OnLogout();
    rig.advance(1min);
    tx::fuzz::AbortOnSupportFailure();
    return 0;
}
