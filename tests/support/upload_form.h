#pragma once

// The multipart form of a slot's image upload, built the way the form upload builds it.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tx::test {

inline constexpr const char* kUploadBoundary = "----PutFileToTXBoundary123456";

// The content type the form is posted with.
inline std::string UploadFormContentType() {
    return std::string("multipart/form-data; boundary=") + kUploadBoundary;
}

// A multipart form as the form upload sends it: the text fields in name order, then the files
// (part name -> bytes), each named after its part. Built in one buffer, each image copied once.
inline std::string UploadForm(const std::map<std::string, std::string>& fields,
                              const std::map<std::string, std::string>& files) {
    const std::string_view boundary = kUploadBoundary;
    std::size_t size = 64;
    for (const auto& [name, value] : fields) {
        size += 96 + name.size() + value.size();
    }
    for (const auto& [name, bytes] : files) {
        size += 160 + 2 * name.size() + bytes.size();
    }
    std::string body;
    body.reserve(size);
    for (const auto& [name, value] : fields) {
        body.append("--").append(boundary).append("\r\nContent-Disposition: form-data; name=\"");
        body.append(name).append("\"\r\n\r\n").append(value).append("\r\n");
    }
    for (const auto& [name, bytes] : files) {
        body.append("--").append(boundary).append("\r\nContent-Disposition: form-data; name=\"");
        body.append(name).append("\"; filename=\"").append(name);
        body.append(".jpg\"\r\nContent-Type: application/octet-stream\r\n\r\n");
        body.append(bytes).append("\r\n");
    }
    body.append("--").append(boundary).append("--\r\n");
    return body;
}

}  // namespace tx::test
