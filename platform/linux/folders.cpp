#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <utility>
#include <vector>

namespace tx {
namespace {

constexpr const char* kDefaultSharedData = "/usr/local/share";

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// `folder` + "/" + `name`, with one slash also when `folder` is the root.
std::string Below(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// The value of `name` when it is an absolute path; the XDG rules ignore relative ones.
std::optional<std::string> AbsolutePathFrom(const EnvLookup& env, const std::string& name) {
    auto value = env(name);
    if (!value || value->empty() || value->front() != '/') {
        return std::nullopt;
    }
    return WithoutTrailingSlashes(std::move(*value));
}

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int rc = 0;
    while ((rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

// The value of one `XDG_<NAME>_DIR="..."` line, with "$HOME" expanded; nullopt when the line
// assigns another variable or holds no usable path.
std::optional<std::string> UserDirValue(const std::string& line, const std::string& key,
                                        const std::string& home) {
    size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos || line.compare(pos, key.size(), key) != 0) {
        return std::nullopt;
    }
    pos = line.find_first_not_of(" \t", pos + key.size());
    if (pos == std::string::npos || line[pos] != '=') {
        return std::nullopt;
    }
    pos = line.find_first_not_of(" \t", pos + 1);
    if (pos == std::string::npos || line[pos] != '"') {
        return std::nullopt;
    }
    ++pos;
    std::string path;
    if (line.compare(pos, 5, "$HOME") == 0) {
        path = home;
        pos += 5;
    } else if (pos >= line.size() || line[pos] != '/') {
        return std::nullopt;
    }
    for (; pos < line.size() && line[pos] != '"'; ++pos) {
        if (line[pos] == '\\' && pos + 1 < line.size()) {
            ++pos;
        }
        path += line[pos];
    }
    return WithoutTrailingSlashes(std::move(path));
}

}  // namespace

XdgFolders::XdgFolders(EnvLookup env) : env_(std::move(env)) {}

std::string XdgFolders::home() const {
    auto value = env_("HOME");
    if (value && !value->empty()) {
        return WithoutTrailingSlashes(std::move(*value));
    }
    return WithoutTrailingSlashes(HomeFromPasswordDatabase());
}

std::string XdgFolders::userData() const {
    return AbsolutePathFrom(env_, "XDG_DATA_HOME").value_or(Below(home(), ".local/share"));
}

std::optional<std::string> XdgFolders::documents() const {
    std::ifstream file(Below(userConfig(), "user-dirs.dirs"));
    if (!file) {
        return std::nullopt;
    }
    const std::string homeFolder = home();
    std::optional<std::string> documents;
    std::string line;
    while (std::getline(file, line)) {
        // A later assignment wins, as when the file is read by a shell.
        if (auto value = UserDirValue(line, "XDG_DOCUMENTS_DIR", homeFolder)) {
            documents = std::move(value);
        }
    }
    // A folder that is the home folder itself means the desktop has no documents folder.
    if (documents && *documents == homeFolder) {
        return std::nullopt;
    }
    return documents;
}

std::string XdgFolders::sharedData() const {
    auto dirs = env_("XDG_DATA_DIRS");
    if (!dirs) {
        return kDefaultSharedData;
    }
    size_t start = 0;
    while (start <= dirs->size()) {
        size_t end = dirs->find(':', start);
        if (end == std::string::npos) {
            end = dirs->size();
        }
        std::string entry = dirs->substr(start, end - start);
        if (!entry.empty() && entry.front() == '/') {
            return WithoutTrailingSlashes(std::move(entry));
        }
        start = end + 1;
    }
    return kDefaultSharedData;
}

std::optional<std::string> XdgFolders::runtime() const {
    return AbsolutePathFrom(env_, "XDG_RUNTIME_DIR");
}

std::string XdgFolders::userConfig() const {
    return AbsolutePathFrom(env_, "XDG_CONFIG_HOME").value_or(Below(home(), ".config"));
}

}  // namespace tx
