#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config_store.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "platform/text_codec.h"
#include "protocol/http_transport.h"
#include "protocol/login_request.h"
#include "protocol/login_ui.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/reference_digests.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/temp_folder.h"

namespace tx::test::login {

// Digests straight from OpenSSL, as the service computes them.
inline std::string ReferenceHmacSha1Hex(const std::string& key, const std::string& message) {
    return ReferenceHmacHex(key, message);
}

using ScriptedPost = RecordedPost;
// Answers each post with the next scripted result; no reply (error 12029) once it runs out.
using ScriptedLoginTransport = ScriptedTransport;

class FixedSystemInfo final : public SystemInfo {
  public:
    long processId() const override { return 4242; }
    std::string hostName() const override { return host; }
    std::optional<std::string> osDescription() const override { return os; }
    std::string osVersion() const override { return "6.1"; }
    std::string host = "desk-7";
    std::optional<std::string> os = std::string("Debian GNU/Linux 12 (bookworm) Version 6.1.0 ");
};

// Keeps what the login showed and answers the dialogs as told.
class RecordingLoginUi final : public LoginUi {
  public:
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    bool showForcedUpgrade(const std::string& version, const std::string& url) override {
        events.push_back("forced " + version + " " + url);
        return confirmUpgrade;
    }
    bool showOptionalUpgrade(const std::string& version, const std::string& url) override {
        events.push_back("optional " + version + " " + url);
        return confirmUpgrade;
    }
    void openInBrowser(const std::string& address) override { opened.push_back(address); }
    void showSystemMessage(const std::string& title, const std::string& body,
                           int shutdown) override {
        events.push_back("sysmessage " + title + "|" + body + "|" + std::to_string(shutdown));
    }
    void quitApplication() override { ++quits; }
    void setControlsEnabled(bool enabled) override {
        events.push_back(enabled ? "enable" : "disable");
    }
    void setWaitCursor(bool on) override { events.push_back(on ? "wait" : "arrow"); }
    void hideDialog() override { events.push_back("hide"); }
    void focusUserName() override { events.push_back("focus"); }
    bool taskDialogExists() const override { return false; }
    bool projectDialogExists() const override { return true; }

    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
    };
    std::vector<Message> messages;
    std::vector<std::string> events;
    std::vector<std::string> opened;
    bool confirmUpgrade = false;
    int quits = 0;
};

inline constexpr int64_t kLoginClock = 1790000123;
inline constexpr const char* kPrimary = "https://primary.example/vud3/dispatcher.php";
inline constexpr const char* kBackup = "https://backup.example/vud3/dispatcher.php";

// Everything a login request needs, with scripted transports and recorders.
class LoginHarness {
  public:
    LoginHarness() {
        config.open(folder / "config.xml", folder / "none.xml");
        serverClock.followReadings = true;
    }

    LoginServices services() {
        return LoginServices{config,
                             Transports{realWinInet ? *realWinInet : winInet, winHttp},
                             session,
                             serverClock,
                             localClock,
                             *codec,
                             system,
                             log,
                             operations,
                             ui,
                             DeploymentSettings{},
                             "Tembrix Client",
                             [this](const std::string& address) {
                                 pings.push_back(address);
                                 return pingAnswers;
                             },
                             [this](bool on) { debugModes.push_back(on); },
                             [this](std::string_view reply) { projectReplies.emplace_back(reply); },
                             [this](const std::string& name) { loginNames.push_back(name); }};
    }

    // Every logged line together.
    std::string allLogLines() const {
        std::string text;
        for (const std::string& line : log.lines()) {
            text += line + "\n";
        }
        for (const std::string& item : operations.items()) {
            text += item + "\n";
        }
        return text;
    }

    TempFolder folder;
    RecordingLogger log;
    ConfigStore config{log};
    std::unique_ptr<TextCodec> codec = std::move(MakeTextCodec().value());
    ScriptedLoginTransport winInet{HttpVariation::WinInet};
    ScriptedLoginTransport winHttp{HttpVariation::WinHttp};
    FakeServerTime serverClock{kLoginClock};
    SessionValues session{serverClock, *codec};
    FakeClock localClock{1790000000, 5000};
    FixedSystemInfo system;
    RecordingOperations operations;
    RecordingLoginUi ui;
    // When set, posts "wininet" logins through it instead of the script.
    HttpTransport* realWinInet = nullptr;
    bool pingAnswers = true;
    std::vector<std::string> pings;
    std::vector<bool> debugModes;
    std::vector<std::string> loginNames;
    std::vector<std::string> projectReplies;
};

}  // namespace tx::test::login
