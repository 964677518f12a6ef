#include "platform/command_line.h"

#include <algorithm>

namespace tx {
namespace {

bool NeedsQuotes(const std::string& argument) {
    return argument.empty() || argument.find_first_of(" \t") != std::string::npos;
}

}  // namespace

std::string CommandLine::argumentText() const {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool path =
            std::find(pathPositions.begin(), pathPositions.end(), i) != pathPositions.end();
        if (i > 0) {
            line += ' ';
        }
        line += path || NeedsQuotes(argument) ? '"' + argument + '"' : argument;
    }
    return line;
}

std::string CommandLine::text() const {
    return arguments.empty() ? program : program + ' ' + argumentText();
}

}  // namespace tx
