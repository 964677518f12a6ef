#include "platform/executable_path.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace tx {
namespace {

std::string ReadExeLink(const std::string& processFolder) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink(processFolder + "/exe", ec);
    return ec ? std::string() : path.string();
}

}  // namespace

std::string ExecutablePath() {
    return ReadExeLink("/proc/self");
}

std::string ExecutablePathOfProcess(int pid) {
    return pid > 0 ? ReadExeLink("/proc/" + std::to_string(pid)) : std::string();
}

std::string FolderOfExecutable(const std::string& executablePath) {
    const auto slash = executablePath.rfind('/');
    return slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1);
}

std::string ProgramName(const std::string& executablePath) {
    return std::filesystem::path(executablePath).stem().string();
}

}  // namespace tx
