#include "foundation/utf8_text_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tx {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

UTF8TextFileWriter::~UTF8TextFileWriter() {
    Close();
}

bool UTF8TextFileWriter::Open(const std::string& path, bool writeByteOrderMark) {
    Close();
    lastError_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        lastError_ =
            "UTF8TextFileWriter::Open() - cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (writeByteOrderMark && !WriteBOM()) {
        Close();
        return false;
    }
    return true;
}

bool UTF8TextFileWriter::WriteBOM() {
    if (!WriteAll(kByteOrderMark)) {
        lastError_ = "UTF8TextFileWriter::WriteBOM() - Error in writing BOM bytes.";
        return false;
    }
    return true;
}

bool UTF8TextFileWriter::WriteLine(std::string_view text) {
    lastError_.clear();
    if (fd_ < 0) {
        lastError_ = "UTF8TextFileWriter::WriteLine() - no file is open.";
        return false;
    }
    std::string line;
    line.reserve(text.size() + kLineEnd.size());
    // A line break inside the text ends its line with CR LF too.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            line.push_back('\r');
        }
        line.push_back(text[i]);
    }
    line.append(kLineEnd);
    if (!WriteAll(line)) {
        lastError_ = std::string("UTF8TextFileWriter::WriteLine() - ") + std::strerror(errno);
        return false;
    }
    return true;
}

// One write call for the whole buffer; the loop only continues after a signal or a short write.
bool UTF8TextFileWriter::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void UTF8TextFileWriter::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace tx
