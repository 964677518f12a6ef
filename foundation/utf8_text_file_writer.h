#pragma once

#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tx {

// Appends UTF-8 lines ending in CR LF to a text file, each line whole or not at all: a line that
// cannot be written completely is taken back, so that the file never ends in a fragment. The
// file is named by Open and written until Close or until the writer goes.
class UTF8TextFileWriter {
  public:
    explicit UTF8TextFileWriter(FileIo& files = SystemFileIo()) : files_(files) {}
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

    bool isOpen() const { return open_; }
    // Why the last Open or WriteLine failed; empty after a success.
    const std::string& lastError() const { return lastError_; }

  private:
    bool WriteBOM();

    FileIo& files_;
    std::string path_;
    bool open_ = false;
    std::string lastError_;
};

}  // namespace tx
