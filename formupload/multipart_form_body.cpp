#include "formupload/multipart_form_body.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace tx {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFileType = "Content-Type: application/octet-stream";

std::string FilePartName(size_t index) {
    return "userfile" + std::to_string(index + 1);
}

void AppendPartStart(std::string& body, std::string_view name) {
    body.append("--").append(kFormBoundary).append(kLineEnd);
    body.append("Content-Disposition: form-data; name=\"").append(name).append("\"");
}

void AppendTextPart(std::string& body, std::string_view name, std::string_view value) {
    AppendPartStart(body, name);
    body.append(kLineEnd).append(kLineEnd).append(value).append(kLineEnd);
}

void AppendFilePartHeader(std::string& body, std::string_view name, std::string_view path) {
    AppendPartStart(body, name);
    body.append("; filename=\"").append(FormFileName(path)).append("\"").append(kLineEnd);
    body.append(kFileType).append(kLineEnd).append(kLineEnd);
}

// Room for the text parts and every file that is there now, so that the files are read straight
// into place. Without that much memory the body grows as it goes.
void ReserveBody(std::string& body, const FormFields& fields, const FormFiles& files,
                 FileIo& fileIo) {
    uint64_t size = 256;
    for (const auto& [name, value] : fields) {
        size += 128 + name.size() + value.size();
    }
    for (const std::string& path : files) {
        if (path.empty()) {
            continue;
        }
        if (const Result<uint64_t> fileSize = fileIo.fileSize(path)) {
            size += 256 + path.size() + *fileSize;
        }
    }
    try {
        body.reserve(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void AppendFilePart(std::string& body, size_t index, const std::string& path, UploadLog& log,
                    FileIo& fileIo) {
    if (path.empty()) {
        return;
    }
    const size_t before = body.size();
    AppendFilePartHeader(body, FilePartName(index), path);
    const Status read = fileIo.appendFileContent(path, body);
    if (!read) {
        body.resize(before);
        if (read.error().code == ENOMEM) {
            log.write("Critical Failure: Out of memory reading file: " + path);
        }
        return;
    }
    body.append(kLineEnd);
}

}  // namespace

std::string_view FormFileName(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string BuildMultipartFormBody(const FormFields& fields, const FormFiles& files, UploadLog& log,
                                   FileIo& fileIo) {
    std::string body;
    ReserveBody(body, fields, files, fileIo);
    for (const auto& [name, value] : fields) {
        AppendTextPart(body, name, value);
    }
    for (size_t index = 0; index < files.size(); ++index) {
        AppendFilePart(body, index, files[index], log, fileIo);
    }
    body.append("--").append(kFormBoundary).append("--").append(kLineEnd);
    return body;
}

}  // namespace tx
