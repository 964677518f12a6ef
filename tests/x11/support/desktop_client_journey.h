#pragma once

// The desktop client as a person meets it on the test display: the development service over
// HTTPS on free loopback ports, `txclient` started with a private data folder, and xdotool typing
// and clicking into its windows as they appear. Positions are read from X, never from Qt.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/two_project_company.h"
#include "tests/system/support/devservice_process.h"

namespace tx::test {

// A window on the screen: its id and where it is, in root coordinates.
struct ScreenWindow {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DesktopClientJourney {
  public:
    explicit DesktopClientJourney(const TempFolder& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_ / "runtime");
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(folder_ / "config");
    }

    std::string dataFolder() const { return folder_ / "data/tembrix"; }

    // The service on HTTPS with the client's configuration pointing there (main log on, so the
    // test can read what the session did); false with its output in `why` when it did not come
    // up.
    bool startService(std::string& why) {
        service_ = std::make_unique<DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice",
            std::vector<std::string>{"--http", std::to_string(httpPort_), "--https",
                                     std::to_string(httpsPort_), "--seed",
                                     folder_.write("seed.ini", kTwoProjectSeed), "--db",
                                     folder_ / "service.db"},
            folder_ / "service.txt");
        const bool ready = service_->waitUntilReady(httpPort_);
        why = ReadWholeFile(folder_ / "service.txt");
        const std::string https = "127.0.0.1:" + std::to_string(httpsPort_);
        folder_.write("data/tembrix/config.xml",
                      "<?xml version=\"1.0\"?>\n<CONFIG><Server HostName=\"" + https +
                          "\" CaBundle=\"" + (folder_ / "service.db") +
                          ".cert.pem\" StorageEndpoint=\"https://" + https +
                          "\" /><Logging On=\"1\" /></CONFIG>\n");
        return ready;
    }

    // Starts txclient on this display, its output in a file of the folder; `environment`
    // ("NAME=value") comes on top of the journey's.
    void startClient(const std::vector<std::string>& environment = {}) {
        client_ = std::make_unique<RunningProgram>(std::string(TX_APP_FOLDER) + "txclient",
                                                   std::vector<std::string>{},
                                                   clientOptions("client.txt", environment));
    }

    // Another txclient with the same folders, as a second start by the same person.
    std::unique_ptr<RunningProgram> startAnotherClient() {
        return std::make_unique<RunningProgram>(std::string(TX_APP_FOLDER) + "txclient",
                                                std::vector<std::string>{},
                                                clientOptions("another.txt"));
    }

    RunningProgram& client() { return *client_; }
    std::string clientOutput() const { return ReadWholeFile(folder_ / "client.txt"); }

    // The visible window whose title ends in `titleEnd`, once it is there.
    std::optional<ScreenWindow> waitForWindow(
        const std::string& titleEnd, std::chrono::seconds deadline = std::chrono::seconds(30)) {
        std::optional<ScreenWindow> found;
        Eventually(
            [&] {
                const ProgramRun run = RunCapturingOutput(
                    "/usr/bin/xdotool", {"search", "--onlyvisible", "--name", titleEnd + "$"},
                    folder_);
                std::istringstream ids(run.out);
                std::string id;
                if (run.exitCode == 0 && std::getline(ids, id) && !id.empty()) {
                    found = geometry(id);
                }
                return found.has_value();
            },
            deadline);
        return found;
    }

    // Gives `window` the focus and types `script` (xdotool commands, one a line) on standard
    // input, so that nothing typed shows on a command line.
    bool typeInto(const ScreenWindow& window, const std::string& script) {
        return RunCapturingOutput(
                   "/usr/bin/xdotool", {"-"}, folder_, {},
                   "windowactivate --sync " + window.id + "\nsleep 0.2\n" + script + "\n")
                   .exitCode == 0;
    }

    bool keys(const std::vector<std::string>& names) {
        std::vector<std::string> arguments{"key", "--delay", "80"};
        arguments.insert(arguments.end(), names.begin(), names.end());
        return RunProgram("/usr/bin/xdotool", arguments) == 0;
    }

    // Clicks `button` at the middle of `window`.
    bool clickAt(const ScreenWindow& window, int button) {
        // No --sync: xdotool then waits for a move that never comes when the pointer is there
        // already; the server handles the move before the click anyway.
        return RunProgram("/usr/bin/xdotool",
                          {"mousemove", std::to_string(window.x + window.width / 2),
                           std::to_string(window.y + window.height / 2), "click",
                           std::to_string(button)}) == 0;
    }

    // The client's visible windows (menus included, which have no title).
    std::vector<std::string> visibleClientWindows() {
        const ProgramRun run = RunCapturingOutput(
            "/usr/bin/xdotool", {"search", "--onlyvisible", "--class", "txclient"}, folder_);
        std::vector<std::string> ids;
        std::istringstream lines(run.out);
        for (std::string id; std::getline(lines, id);) {
            if (!id.empty()) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // Runs `act` (a click, a key) and waits until the client shows a window it did not show
    // before (a menu has popped up; the right click also closes the status strip); false when
    // none came.
    template <class Act>
    bool actThenWaitForNewWindow(Act act,
                                 std::chrono::seconds deadline = std::chrono::seconds(30)) {
        const std::vector<std::string> before = visibleClientWindows();
        return act() &&
               Eventually(
                   [&] {
                       for (const std::string& id : visibleClientWindows()) {
                           if (std::find(before.begin(), before.end(), id) == before.end()) {
                               return true;
                           }
                       }
                       return false;
                   },
                   deadline);
    }

    // The tray icon: the window the tray host (trayer's panel) embedded for txclient.
    std::optional<ScreenWindow> waitForTrayIcon() {
        std::optional<ScreenWindow> found;
        Eventually(
            [&] {
                found = trayIcon();
                return found.has_value();
            },
            std::chrono::seconds(30));
        return found;
    }

    // The lines of the client's main logs.
    std::string mainLogs() const {
        std::string logs;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("txclient.", 0) == 0 && name.size() > 4 &&
                name.substr(name.size() - 4) == ".log") {
                logs += ReadWholeFile(entry.path().string());
            }
        }
        return logs;
    }

    // Every file of the data folder that holds `text`.
    std::vector<std::string> filesHolding(const std::string& text) const {
        std::vector<std::string> holding;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / "data")) {
            if (entry.is_regular_file() &&
                ReadWholeFile(entry.path().string()).find(text) != std::string::npos) {
                holding.push_back(entry.path().string());
            }
        }
        if (clientOutput().find(text) != std::string::npos) {
            holding.push_back("the client's output");
        }
        return holding;
    }

  private:
    // On this display with the folders of the journey; the output in `output` of the folder.
    SpawnOptions clientOptions(const std::string& output,
                               const std::vector<std::string>& environment = {}) const {
        std::vector<std::string> own{"QT_QPA_PLATFORM=xcb", "XDG_DATA_HOME=" + (folder_ / "data"),
                                     "XDG_CONFIG_HOME=" + (folder_ / "config"),
                                     "XDG_RUNTIME_DIR=" + (folder_ / "runtime")};
        own.insert(own.end(), environment.begin(), environment.end());
        SpawnOptions options;
        // This process's environment (the display, the session bus) with the journey's own.
        options.environment = EnvironmentWith(own);
        options.outputFile = folder_ / output;
        options.errorFile = options.outputFile;
        return options;
    }
    std::optional<ScreenWindow> geometry(const std::string& id) {
        const ProgramRun run =
            RunCapturingOutput("/usr/bin/xdotool", {"getwindowgeometry", "--shell", id}, folder_);
        ScreenWindow window{id};
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, equals);
            const int value = std::atoi(line.c_str() + equals + 1);
            if (key == "X") {
                window.x = value;
            } else if (key == "Y") {
                window.y = value;
            } else if (key == "WIDTH") {
                window.width = value;
            } else if (key == "HEIGHT") {
                window.height = value;
            }
        }
        if (run.exitCode != 0 || window.width <= 0) {
            return std::nullopt;
        }
        return window;
    }

    // In `xwininfo -root -tree`, the "txclient" window right below trayer's "panel".
    std::optional<ScreenWindow> trayIcon() {
        const ProgramRun run = RunCapturingOutput("/usr/bin/xwininfo", {"-root", "-tree"}, folder_);
        std::istringstream lines(run.out);
        std::string line;
        bool inPanel = false;
        while (std::getline(lines, line)) {
            if (line.find("(\"panel\" \"trayer\")") != std::string::npos) {
                inPanel = true;
                continue;
            }
            if (inPanel && line.find("(\"txclient\" \"txclient\")") != std::string::npos) {
                std::istringstream words(line);
                std::string id;
                words >> id;
                return geometry(id);
            }
        }
        return std::nullopt;
    }

    const TempFolder& folder_;
    const int httpPort_ = FreeLoopbackPort();
    const int httpsPort_ = FreeLoopbackPort();
    std::unique_ptr<DevServiceProcess> service_;
    std::unique_ptr<RunningProgram> client_;
};

}  // namespace tx::test
