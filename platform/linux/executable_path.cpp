#include "platform/executable_path.h"

#include <filesystem>
#include <system_error>

namespace tx {

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string FolderOfExecutable(const std::string& executablePath) {
    const auto slash = executablePath.rfind('/');
    return slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1);
}

std::string ProgramName(const std::string& executablePath) {
    return std::filesystem::path(executablePath).stem().string();
}

}  // namespace tx
