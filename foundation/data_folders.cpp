#include "foundation/data_folders.h"

#include <filesystem>
#include <system_error>

#include "foundation/ascii_text.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolderName = "tembrix";
constexpr const char* kLogName = "MigrateLegacyConfigAndData";

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return IsFolder(path);
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

// Copies a file unless the target exists; failures are ignored.
bool CopyIfAbsent(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::skip_existing, ec) && !ec;
}

void CopyHistoryFiles(const DataFolderChoice& choice) {
    for (const char* name : {"config.xml", "activity_history.xml", "message_history.xml"}) {
        const fs::path from = fs::path(choice.legacyFolder) / name;
        std::error_code ec;
        if (fs::is_regular_file(from, ec)) {
            CopyIfAbsent(from, fs::path(choice.paths.dataFolder) / name);
        }
    }
}

void CopyQueuedRequests(const DataFolderChoice& choice, Logger& log) {
    const std::string& target = choice.paths.requestCacheFolder;
    log.trace(kLogName, "Cache Path => " + target);
    MakeFolder(target);
    std::error_code ec;
    fs::directory_iterator entry(fs::path(choice.legacyFolder) / "req_cache", ec);
    for (; !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
        const fs::path& from = entry->path();
        std::error_code typeError;
        // "*.xml" as the desktop matches it, in any case.
        if (!entry->is_regular_file(typeError) ||
            ToLowerAscii(from.extension().string()) != ".xml") {
            continue;
        }
        const fs::path to = fs::path(target) / from.filename();
        log.trace(kLogName,
                  "Copy cache file from [" + from.string() + "] to [" + to.string() + "]");
        CopyIfAbsent(from, to);
    }
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    std::string joined(folder);
    if (joined.back() == '/') {
        joined.pop_back();
    }
    if (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    return joined + "/" + std::string(name);
}

DataFolderPaths MakeDataFolderPaths(const std::string& dataFolder) {
    const std::string base = WithSlash(dataFolder);
    return DataFolderPaths{
        base,
        base + "config.xml",
        base + "activity_history.xml",
        base + "message_history.xml",
        JoinPath(base, "snaps_repo/"),
        JoinPath(base, "req_cache/"),
    };
}

std::string NewDataFolder(const Folders& folders) {
    return JoinPath(folders.userData(), kAppFolderName);
}

DataFolderChoice SurveyDataFolders(const Folders& folders) {
    DataFolderChoice choice;
    choice.newFolder = NewDataFolder(folders);
    choice.legacyFolder =
        JoinPath(folders.documents().value_or(folders.sharedData()), kAppFolderName);
    choice.newExisted = IsFolder(choice.newFolder);
    choice.legacyExisted = IsFolder(choice.legacyFolder);
    return choice;
}

void CreateDataFolder(DataFolderChoice& choice) {
    std::string dataFolder;
    if (IsFolder(choice.newFolder) || MakeFolder(choice.newFolder)) {
        dataFolder = choice.newFolder;
    } else if (IsFolder(choice.legacyFolder) || MakeFolder(choice.legacyFolder)) {
        dataFolder = choice.legacyFolder;
    }
    choice.paths = MakeDataFolderPaths(dataFolder);
    MakeFolder(choice.paths.imageFolder);
    MakeFolder(choice.paths.requestCacheFolder);
}

DataFolderChoice ChooseDataFolder(const Folders& folders) {
    DataFolderChoice choice = SurveyDataFolders(folders);
    CreateDataFolder(choice);
    return choice;
}

void MigrateLegacyConfigAndData(const DataFolderChoice& choice, Logger& log) {
    if (!choice.migrationNeeded()) {
        log.trace(kLogName, "Legacy Path: [" + choice.legacyFolder +
                                "] (exists: " + std::to_string(choice.legacyExisted ? 1 : 0) +
                                "); New Path: [" + choice.newFolder +
                                "] (exists: " + std::to_string(choice.newExisted ? 1 : 0) +
                                "). No need to upgrade.");
        return;
    }
    log.trace(kLogName, "Legacy Path [" + choice.legacyFolder + "] exist, New Path [" +
                            choice.newFolder + "] not exists, need to migrate.");
    if (choice.paths.dataFolder != WithSlash(choice.newFolder)) {
        return;  // the legacy folder itself is in use: there is nothing to copy
    }
    CopyHistoryFiles(choice);
    CopyQueuedRequests(choice, log);
}

}  // namespace tx
