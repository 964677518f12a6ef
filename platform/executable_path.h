#pragma once

#include <string>

namespace tx {

// The full path of the running program; empty when the system cannot tell.
std::string ExecutablePath();

// The full path of the executable that process `pid` runs; empty when the system does not tell
// (no such process, or one this user may not inspect).
std::string ExecutablePathOfProcess(int pid);

// The folder of `executablePath` with a trailing "/": the text up to its last slash.
std::string FolderOfExecutable(const std::string& executablePath);

// The program's file name without folder and extension ("txclient").
std::string ProgramName(const std::string& executablePath);

}  // namespace tx
