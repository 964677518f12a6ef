#include "foundation/utf8_text_file_writer.h"

namespace tx {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kFileMode = 0600;

}  // namespace

bool UTF8TextFileWriter::Open(const std::string& path, bool writeByteOrderMark) {
    Close();
    lastError_.clear();
    path_ = path;
    open_ = true;
    if (writeByteOrderMark) {
        if (!WriteBOM()) {
            Close();
            return false;
        }
        return true;
    }
    // An empty append creates the file without changing one that exists.
    if (const Status created = files_.appendFile(path, {}, kFileMode); !created) {
        lastError_ = "UTF8TextFileWriter::Open() - " + created.message();
        Close();
        return false;
    }
    return true;
}

bool UTF8TextFileWriter::WriteBOM() {
    if (!files_.appendWhole(path_, kByteOrderMark, kFileMode)) {
        lastError_ = "UTF8TextFileWriter::WriteBOM() - Error in writing BOM bytes.";
        return false;
    }
    return true;
}

bool UTF8TextFileWriter::WriteLine(std::string_view text) {
    lastError_.clear();
    if (!open_) {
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
    if (const Status written = files_.appendWhole(path_, line, kFileMode); !written) {
        lastError_ = "UTF8TextFileWriter::WriteLine() - " + written.message();
        return false;
    }
    return true;
}

void UTF8TextFileWriter::Close() {
    open_ = false;
    path_.clear();
}

}  // namespace tx
