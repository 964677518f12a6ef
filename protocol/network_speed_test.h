#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "platform/process_runner.h"
#include "platform/system_program.h"

namespace tx {

// The download tool gets this long before it is stopped; a stopped run measures nothing.
inline constexpr int kSpeedTestTimeoutSeconds = 120;

// Where and how the speed test downloads.
struct SpeedTestSettings {
    // The client's data folder; the download folder "download" and the tool's log
    // "speedtest.txt" live in it.
    std::string dataFolder;
    // The address to download (`detectnetworkurl1` of the login).
    std::string address;
    // The folder of the system programs env and wget. The tool runs through env, which sets
    // LC_ALL=C for it so that its log keeps the English "saved" line.
    std::string programFolder = kSystemProgramFolder;
};

// Only http and https addresses (scheme in any case) without blanks or control characters are
// downloaded.
bool IsSpeedTestAddress(std::string_view address);

// The download folder and the fixed file every download is written to.
std::string SpeedTestDownloadFolder(const SpeedTestSettings& settings);
std::string SpeedTestDownloadFile(const SpeedTestSettings& settings);
std::string SpeedTestLogFile(const SpeedTestSettings& settings);

// env LC_ALL=C wget -O <download file> -o <log file> -- <address>: the address is one argument
// that wget cannot take for an option.
CommandLine SpeedTestCommand(const SpeedTestSettings& settings);

// Downloads the address with the tool and reads its speed from the tool's log: bits per second,
// 0 when the address is refused, env or wget is not a trusted system program, the tool did not
// end in time or its log shows no completed download. The downloaded file is removed afterwards.
int64_t DoDetectNetworkSpeed(ProcessRunner& runner, const SpeedTestSettings& settings, Logger& log);

}  // namespace tx
