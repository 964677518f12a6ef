#pragma once

// The multipart form of a slot's image upload, built the way the form upload builds it.

#include <map>
#include <string>

namespace tx::test {

inline constexpr const char* kUploadBoundary = "----PutFileToTXBoundary123456";

// The content type the form is posted with.
inline std::string UploadFormContentType() {
    return std::string("multipart/form-data; boundary=") + kUploadBoundary;
}

// A multipart form as the form upload sends it: the text fields in name order, then the files
// (part name -> bytes), each named after its part.
inline std::string UploadForm(const std::map<std::string, std::string>& fields,
                              const std::map<std::string, std::string>& files) {
    const std::string boundary = kUploadBoundary;
    std::string body;
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"\r\n\r\n" + value + "\r\n";
    }
    for (const auto& [name, bytes] : files) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"; filename=\"" + name +
                ".jpg\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

}  // namespace tx::test
