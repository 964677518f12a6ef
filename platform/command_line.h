#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tx {

// A program by absolute path and its arguments, each passed as it is (no shell, no quoting).
struct CommandLine {
    std::string program;
    std::vector<std::string> arguments;
    // The positions in `arguments` of file paths, which the text of the command shows in double
    // quotes whatever they hold.
    std::vector<size_t> pathPositions{};
    // Written to the program's standard input, which is then closed; empty: standard input is
    // /dev/null. For secrets that must not appear on a command line: never part of the texts
    // below. At most kMaxStandardInput bytes.
    std::string standardInput{};

    static constexpr size_t kMaxStandardInput = 16384;

    // The arguments as the logs show them: separated by blanks, each path, each empty argument
    // and each argument that holds a blank in double quotes.
    std::string argumentText() const;
    // The one-line form: the program, a blank and the argument text; the program alone when it
    // has no arguments.
    std::string text() const;
};

}  // namespace tx
