#include "queue/request_cache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "foundation/data_folders.h"
#include "queue/request_file_names.h"
#include "queue/request_integrity.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogName = "[RequestCache]";
constexpr const char* kBadFolder = "bad";

// Orders queued log times by their number, an auxiliary "<t>a" after "<t>".
bool OlderLogTime(std::string_view a, std::string_view b) {
    const auto split = [](std::string_view stamp) {
        const bool auxiliary = stamp.ends_with('a');
        std::string_view digits = auxiliary ? stamp.substr(0, stamp.size() - 1) : stamp;
        while (digits.size() > 1 && digits.front() == '0') {
            digits.remove_prefix(1);
        }
        return std::make_tuple(digits.size(), digits, auxiliary);
    };
    return split(a) < split(b);
}

// "req_<anything>.xml.XXXXXX": what an interrupted temporary write leaves.
bool IsTemporaryRequestName(std::string_view name) {
    constexpr std::string_view kExtension = ".xml.";
    constexpr std::size_t kUniquePart = 6;
    if (!name.starts_with("req_") || name.size() < kExtension.size() + kUniquePart + 4) {
        return false;
    }
    return name.substr(name.size() - kUniquePart - kExtension.size(), kExtension.size()) ==
           kExtension;
}

std::string FileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

}  // namespace

RequestCache::RequestCache(std::string folder, FileIo& files, Logger& log)
    : folder_(std::move(folder)), files_(files), log_(log) {}

Status RequestCache::save(const std::string& path, std::string_view content) {
    Status saved = files_.writeAtomically(path, content);
    if (!saved) {
        log_.trace(kLogName, "Cannot save request " + path + ": " + saved.message());
        return saved;
    }
    unmark(path);
    return saved;
}

LoadedRequest RequestCache::load(const std::string& path) {
    LoadedRequest loaded;
    const Result<std::string> text = files_.readFile(path);
    if (!text) {
        loaded.message = text.message();
        log_.trace(kLogName, "Cannot read request " + path + ": " + loaded.message);
        return loaded;
    }
    Result<StoredRequest> read = ReadStoredRequest(*text);
    if (!read) {
        loaded.state = LoadedRequest::State::Unreadable;
        loaded.message = read.message();
        (void)moveToBad(path, loaded.message);
        return loaded;
    }
    loaded.state = LoadedRequest::State::Loaded;
    loaded.request = std::move(read).value();
    loaded.text = *text;
    return loaded;
}

Status RequestCache::remove(const std::string& path) {
    Status removed = files_.removeFile(path);
    if (!removed) {
        log_.trace(kLogName, "Cannot delete request " + path + ": " + removed.message());
        return removed;
    }
    unmark(path);
    return removed;
}

Status RequestCache::moveToBad(const std::string& path, std::string_view reason) {
    const std::string badFolder = JoinPath(folder_, kBadFolder);
    std::error_code ec;
    fs::create_directories(badFolder, ec);
    const std::string name = FileNameOf(path);
    std::string target = JoinPath(badFolder, name);
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = JoinPath(badFolder, name + "." + std::to_string(n));
    }
    Status moved = files_.renameFile(path, target);
    if (!moved) {
        log_.trace(kLogName, "Cannot move the unusable request " + path + " (" +
                                 std::string(reason) + ") aside: " + moved.message());
        return moved;
    }
    log_.main(kLogName,
              "Moved the unusable request " + path + " (" + std::string(reason) + ") to " + target);
    unmark(path);
    return moved;
}

std::vector<RequestCache::Entry> RequestCache::entries(const std::string& userId) const {
    std::vector<Entry> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (std::optional<std::string> logTime = QueuedLogTimeOf(name, userId)) {
            found.push_back({std::move(*logTime), JoinPath(folder_, name)});
        }
    }
    std::ranges::sort(
        found, [](const Entry& a, const Entry& b) { return OlderLogTime(a.logTime, b.logTime); });
    return found;
}

std::vector<std::string> RequestCache::listAll(const std::string& userId) const {
    std::vector<std::string> paths;
    for (Entry& entry : entries(userId)) {
        paths.push_back(std::move(entry.path));
    }
    return paths;
}

std::vector<std::string> RequestCache::listPass(const std::string& userId) const {
    std::vector<std::string> paths;
    for (Entry& entry : entries(userId)) {
        if (paths.size() == kPassSize) {
            break;
        }
        if (!isStuck(entry.path)) {
            paths.push_back(std::move(entry.path));
        }
    }
    return paths;
}

std::size_t RequestCache::count(const std::string& userId) const {
    return entries(userId).size();
}

std::vector<std::string> RequestCache::queuedLogTimes(const std::string& userId) const {
    std::vector<std::string> logTimes;
    for (Entry& entry : entries(userId)) {
        logTimes.push_back(std::move(entry.logTime));
    }
    return logTimes;
}

void RequestCache::markStuck(const std::string& path) {
    std::lock_guard lock(mutex_);
    stuck_.insert(path);
}

void RequestCache::forgetStuck() {
    std::lock_guard lock(mutex_);
    stuck_.clear();
}

bool RequestCache::isStuck(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return stuck_.contains(path);
}

void RequestCache::unmark(const std::string& path) {
    std::lock_guard lock(mutex_);
    stuck_.erase(path);
}

std::size_t RequestCache::removeStaleTemporaryFiles(const RequestSeal& seal) {
    std::vector<std::string> temporaries;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(typeError) && IsTemporaryRequestName(name)) {
            temporaries.push_back(name);
        }
    }
    std::size_t removed = 0;
    for (const std::string& name : temporaries) {
        const std::string path = JoinPath(folder_, name);
        if (completesItsSave(path, name, seal)) {
            continue;
        }
        if (Status gone = files_.removeFile(path); gone) {
            ++removed;
        } else {
            log_.trace(kLogName, "Cannot remove a stale temporary file: " + gone.message());
        }
    }
    if (removed > 0) {
        log_.trace(kLogName, "Removed " + std::to_string(removed) + " stale temporary files");
    }
    return removed;
}

// A temporary file that reads as a whole request of the user its final name says, with a seal
// that checks (an auxiliary upload has none: it must read whole), and whose final name is free,
// takes that name.
bool RequestCache::completesItsSave(const std::string& temporary, std::string_view name,
                                    const RequestSeal& seal) {
    const std::string finalName(name.substr(0, name.rfind('.')));
    const std::string target = JoinPath(folder_, finalName);
    std::error_code ec;
    if (fs::exists(target, ec) || ec) {
        return false;
    }
    const Result<std::string> text = files_.readFile(temporary);
    const Result<StoredRequest> read =
        text ? ReadStoredRequest(*text) : Result<StoredRequest>::fail(text.message());
    if (!read || !QueuedLogTimeOf(finalName, read->userId)) {
        return false;
    }
    const bool sealed =
        read->action == kUploadScreenAux || RequestIsIntact(*read, seal.cacheKey, seal.codec);
    if (!sealed || !files_.renameFile(temporary, target)) {
        return false;
    }
    log_.main(kLogName, "Recovered the whole request " + target + " from an interrupted save");
    return true;
}

std::set<std::string> RequestCache::namedLogTimes() const {
    std::set<std::string> logTimes;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t underscore = name.rfind('_');
        if (!name.starts_with("req_") || underscore == std::string::npos) {
            continue;
        }
        if (std::optional<std::string> logTime =
                QueuedLogTimeOf(name, std::string_view(name).substr(4, underscore - 4))) {
            if (logTime->ends_with('a')) {
                logTime->pop_back();
            }
            logTimes.insert(std::move(*logTime));
        }
    }
    return logTimes;
}

}  // namespace tx
