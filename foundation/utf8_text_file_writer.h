#pragma once

#include <string>
#include <string_view>

namespace tx {

// Appends UTF-8 lines ending in CR LF to a text file. The file stays open from Open until Close
// or until the writer goes.
class UTF8TextFileWriter {
  public:
    UTF8TextFileWriter() = default;
    ~UTF8TextFileWriter();
    UTF8TextFileWriter(const UTF8TextFileWriter&) = delete;
    UTF8TextFileWriter& operator=(const UTF8TextFileWriter&) = delete;

    // Closes a file still open, then opens `path` for appending, creating it (mode 0600) when
    // missing. With `writeByteOrderMark` the bytes EF BB BF are appended straight away; the open
    // fails, and the file is closed again, when they cannot all be written.
    bool Open(const std::string& path, bool writeByteOrderMark);
    // Appends `text` (UTF-8) and CR LF; a line feed inside `text` that has no carriage return
    // before it gets one. Fails when no file is open or the write fails.
    bool WriteLine(std::string_view text);
    void Close();

    bool isOpen() const { return fd_ >= 0; }
    // Why the last Open or WriteLine failed; empty after a success.
    const std::string& lastError() const { return lastError_; }

  private:
    bool WriteBOM();
    bool WriteAll(std::string_view bytes);

    int fd_ = -1;
    std::string lastError_;
};

}  // namespace tx
