#pragma once

#include <string>

#include "foundation/data_folders.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace tx {

// Whether files can be kept in `folder`: a small file is written there, flushed to the disk and
// removed again. A read-only folder, a full disk or a file in the folder's place all fail, with
// the system's reason.
Status CheckFolderWritable(const std::string& folder, FileIo& files);

// The data folder, the request cache folder and the image folder in turn: the first one that
// cannot keep files fails, named in the message.
Status CheckDataFoldersWritable(const DataFolderPaths& paths, FileIo& files);

}  // namespace tx
