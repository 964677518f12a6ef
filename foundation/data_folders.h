#pragma once

#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "platform/folders.h"

namespace tx {

// Joins a folder and a name with exactly one "/" between them. An empty folder leaves the name
// relative to the current directory.
std::string JoinPath(std::string_view folder, std::string_view name);

// The data folder and every path derived from it. Folders end with "/"; when no data folder could
// be made, all of them are relative to the current directory.
struct DataFolderPaths {
    std::string dataFolder;
    std::string configFile;
    std::string activityHistoryFile;
    std::string messageHistoryFile;
    std::string imageFolder;
    std::string requestCacheFolder;
};

DataFolderPaths MakeDataFolderPaths(const std::string& dataFolder);

// The program's folder in the user's application data: the data folder unless it cannot be made.
std::string NewDataFolder(const Folders& folders);

// Where the data lives: the new folder in the user's application data, else the legacy folder in
// the documents folder (or the all-users data folder), as found before anything was created.
struct DataFolderChoice {
    std::string newFolder;
    std::string legacyFolder;
    bool newExisted = false;
    bool legacyExisted = false;
    DataFolderPaths paths;

    // An older installation's data must be copied into the new folder.
    bool migrationNeeded() const { return legacyExisted && !newExisted; }
};

// Names the new and the legacy folder and notes whether each exists; creates nothing, so it must
// run before anything at all is created in either folder.
DataFolderChoice SurveyDataFolders(const Folders& folders);

// Chooses and creates the surveyed data folder and its image and request cache folders.
void CreateDataFolder(DataFolderChoice& choice);

// Both steps at once.
DataFolderChoice ChooseDataFolder(const Folders& folders);

// Logs the choice and, when needed, copies the older installation's configuration, histories and
// queued requests into the data folder, never over an existing file. Images are not copied.
void MigrateLegacyConfigAndData(const DataFolderChoice& choice, Logger& log);

}  // namespace tx
