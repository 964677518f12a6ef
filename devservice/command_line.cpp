#include "devservice/command_line.h"

#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

std::optional<int> PortOf(const std::string& text) {
    const std::optional<int> port = DecimalNumber<int>(text);
    if (!port || *port < 0 || *port > 65535) {
        return std::nullopt;
    }
    return port;
}

// Stores the value of option `name`; false when the option is unknown or its value bad.
bool SetOption(CommandLine& line, const std::string& name, const std::string& value) {
    if (name == "--http") {
        return (line.httpPort = PortOf(value)).has_value();
    }
    if (name == "--https") {
        return (line.httpsPort = PortOf(value)).has_value();
    }
    if (name == "--mytime-tolerance") {
        return (line.mytimeToleranceSeconds = DecimalNumber<std::int64_t>(value)).has_value();
    }
    if (name == "--clock-offset") {
        return (line.clockOffsetSeconds = DecimalNumber<std::int64_t>(value)).has_value();
    }
    if (name == "--cert") {
        line.certificateFile = value;
    } else if (name == "--key") {
        line.keyFile = value;
    } else if (name == "--seed") {
        line.seedFile = value;
    } else if (name == "--db") {
        line.databaseFile = value;
    } else if (name == "--login-marker") {
        line.loginMarker = value;
    } else if (name == "--phrase-prefix") {
        line.phrasePrefix = value;
    } else if (name == "--fault") {
        line.faults.push_back(value);
    } else {
        return false;
    }
    return true;
}

Status CheckComplete(const CommandLine& line) {
    if (!line.httpPort && !line.httpsPort) {
        return Status::fail("give --http or --https");
    }
    if (line.seedFile.empty() || line.databaseFile.empty()) {
        return Status::fail("give --seed and --db");
    }
    if (line.certificateFile.empty() != line.keyFile.empty()) {
        return Status::fail("give --cert and --key together");
    }
    return Status::ok();
}

}  // namespace

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            return Result<CommandLine>::fail("no value after " + arguments[i]);
        }
        if (!SetOption(line, arguments[i], arguments[i + 1])) {
            return Result<CommandLine>::fail("bad option " + arguments[i] + " " + arguments[i + 1]);
        }
    }
    if (Status complete = CheckComplete(line); !complete) {
        return Result<CommandLine>::fail(complete.message());
    }
    return line;
}

}  // namespace tx::dev
