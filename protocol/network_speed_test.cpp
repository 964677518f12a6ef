#include "protocol/network_speed_test.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/data_folders.h"
#include "protocol/speed_test_log.h"
#include "protocol/upgrade_check.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "DoDetectNetworkSpeed";
constexpr std::string_view kThreadFunction = "DetectNetworkSpeedThread";

bool IsBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

void RemoveDownload(const SpeedTestSettings& settings, Logger& log) {
    const std::string file = SpeedTestDownloadFile(settings);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    log.trace(kThreadFunction, "Extracted file name = " + file);
}

}  // namespace

bool IsSpeedTestAddress(std::string_view address) {
    return IsBrowserAddress(address) &&
           std::none_of(address.begin(), address.end(), IsBlankOrControl);
}

std::string SpeedTestDownloadFolder(const SpeedTestSettings& settings) {
    return (std::filesystem::path(settings.dataFolder) / "download").string();
}

std::string SpeedTestDownloadFile(const SpeedTestSettings& settings) {
    return (std::filesystem::path(SpeedTestDownloadFolder(settings)) / "speedtest.download")
        .string();
}

std::string SpeedTestLogFile(const SpeedTestSettings& settings) {
    return (std::filesystem::path(settings.dataFolder) / "speedtest.txt").string();
}

CommandLine SpeedTestCommand(const SpeedTestSettings& settings) {
    return CommandLine{JoinPath(settings.programFolder, "env"),
                       {"LC_ALL=C", JoinPath(settings.programFolder, "wget"), "-O",
                        SpeedTestDownloadFile(settings), "-o", SpeedTestLogFile(settings), "--",
                        settings.address}};
}

int64_t DoDetectNetworkSpeed(ProcessRunner& runner, const SpeedTestSettings& settings,
                             Logger& log) {
    if (!IsSpeedTestAddress(settings.address)) {
        log.trace(kFunction,
                  "Refused a speed test address that is not http or https: " + settings.address);
        return 0;
    }
    for (const char* program : {"env", "wget"}) {
        if (const auto trusted = TrustedSystemProgram(program, settings.programFolder); !trusted) {
            log.trace(kFunction, "Refused to run the speed test: " + trusted.message());
            return 0;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(SpeedTestDownloadFolder(settings), error);
    // A log left by an earlier run must not stand in for one the tool did not write.
    std::filesystem::remove(SpeedTestLogFile(settings), error);
    const CommandLine command = SpeedTestCommand(settings);
    log.debugTrace(kFunction, "Execute Command: " + command.text());
    const int status = runner.ExecuteCommand(command, kSpeedTestTimeoutSeconds);
    log.debugTrace(kFunction, "Command Status: " + std::to_string(status));
    const int64_t bitsPerSecond =
        status == kProcessEnded ? ParseNetworkSpeedFile(SpeedTestLogFile(settings), log) : 0;
    RemoveDownload(settings, log);
    return bitsPerSecond;
}

}  // namespace tx
