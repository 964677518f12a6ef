#pragma once

#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tx {

// What an upload helper writes into its status file on success: these seven characters, no line
// end.
inline constexpr std::string_view kStatusFileContent = "SUCCESS";

// The status file of the slot `logTime` in `folder`: folder + "/" (unless the folder is empty or
// ends with one) + "success_" + log time + ".log". An empty folder names a file in the current
// folder.
std::string StatusFilePath(std::string_view folder, std::string_view logTime);

// Creates or truncates the status file and writes kStatusFileContent.
Status WriteStatusFile(const std::string& path, FileIo& files = SystemFileIo());

}  // namespace tx
