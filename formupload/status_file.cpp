#include "formupload/status_file.h"

namespace tx {

std::string StatusFilePath(std::string_view folder, std::string_view logTime) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path.append("success_").append(logTime).append(".log");
}

Status WriteStatusFile(const std::string& path, FileIo& files) {
    return files.writeFile(path, kStatusFileContent, 0600);
}

}  // namespace tx
