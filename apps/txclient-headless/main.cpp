// txclient-headless: logs time without any window. See --help.

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/txclient-headless/console_input.h"
#include "apps/txclient-headless/headless_client.h"
#include "engine/process_start.h"
#include "platform/linux/stop_signal_watch.h"
#include "platform/x11/x11_desktop.h"

namespace tx {
namespace {

int Run(const HeadlessOptions& options) {
    std::optional<std::string> password;
    if (options.passwordFromStandardInput) {
        password = ReadOneLine(STDIN_FILENO);
        if (!password) {
            std::cerr << "txclient-headless: no password on standard input\n";
            return 2;
        }
    }
    ConsoleLines console(std::cout);
    ProcessStart start;
    if (start.run() != StartupOutcome::Ready) {
        console.say("message: " + start.message());
        return 1;
    }

    // The desktop of this session: X11.
    X11Desktop desktop;
    if (const Status opened = desktop.open(); !opened) {
        console.say("display: " + opened.message());
        return 1;
    }
    HeadlessClient client(start.process(),
                          ClientDesktop{desktop.foreground(), desktop.screensaver(),
                                        &X11Desktop::screenSource, desktop.watcher()},
                          console);
    StopSignalWatch signals([&client] { client.logOut(); });
    if (!client.start(options, password)) {
        return 1;
    }
    ConsoleInput input(
        [&client](const std::string& line) { client.command(ParseConsoleCommand(line)); });
    client.run();
    console.say("ended");
    return 0;
}

}  // namespace
}  // namespace tx

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    tx::StopSignalWatch::Block();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tx::Result<tx::HeadlessOptions> options = tx::ParseHeadlessOptions(arguments);
    if (!options) {
        std::cerr << "txclient-headless: " << options.error().message
                  << "\nTry 'txclient-headless --help'.\n";
        return 2;
    }
    if (options.value().help) {
        std::cout << tx::HeadlessUsage();
        return 0;
    }
    return tx::Run(options.value());
}
