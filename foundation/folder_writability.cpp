#include "foundation/folder_writability.h"

namespace tx {
namespace {

constexpr const char* kProbeName = "write_check";
// A few bytes, so that a disk with room for a name but not for data fails too.
constexpr const char* kProbeContent = "This file is removed at once.\n";

}  // namespace

Status CheckFolderWritable(const std::string& folder, FileIo& files) {
    Result<std::string> probe =
        files.writeTemporaryFile(JoinPath(folder, kProbeName), kProbeContent, 0600);
    if (!probe) {
        return probe.error();
    }
    return files.removeFile(*probe);
}

Status CheckDataFoldersWritable(const DataFolderPaths& paths, FileIo& files) {
    for (const std::string* folder :
         {&paths.dataFolder, &paths.requestCacheFolder, &paths.imageFolder}) {
        if (Status writable = CheckFolderWritable(*folder, files); !writable) {
            return Status::fail("Cannot keep files in " + *folder + " (" + writable.message() + ")",
                                writable.error().code);
        }
    }
    return Status::ok();
}

}  // namespace tx
