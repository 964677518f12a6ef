#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tx::dev {

// txdevservice --http PORT [--https PORT [--cert FILE --key FILE]] --seed FILE --db FILE
//              [--login-marker TEXT] [--phrase-prefix TEXT] [--mytime-tolerance SECONDS]
//              [--clock-offset SECONDS] [--fault FIELDS]...
// A port of 0 lets the system choose; the chosen ports are printed. Settings given here override
// those of the seed file.
struct CommandLine {
    std::optional<int> httpPort;
    std::optional<int> httpsPort;
    std::string certificateFile;
    std::string keyFile;
    std::string seedFile;
    std::string databaseFile;
    std::optional<std::string> loginMarker;
    std::optional<std::string> phrasePrefix;
    std::optional<std::int64_t> mytimeToleranceSeconds;
    std::optional<std::int64_t> clockOffsetSeconds;
    // Each a fault in the form fields of the fault address, e.g.
    // "action=login&http_status=500&next=1".
    std::vector<std::string> faults;
};

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "usage: txdevservice --http PORT [--https PORT [--cert FILE --key FILE]] --seed FILE --db "
    "FILE\n"
    "       [--login-marker TEXT] [--phrase-prefix TEXT] [--mytime-tolerance SECONDS]\n"
    "       [--clock-offset SECONDS] [--fault FIELDS]...\n";

}  // namespace tx::dev
