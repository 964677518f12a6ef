#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "formupload/upload_log.h"
#include "platform/file_io.h"

namespace tx {

// The upload routines' log writer: while switched on, each message is appended to the log file
// as "[UploadDirectPut] " + message + CR LF, in one append, without a time stamp, so that the
// lines can sit among the client's own trace lines. A file that cannot be written loses the line
// silently. Switched off, nothing is written and the file is not touched.
class UploadDirectPutLog final : public UploadLog {
  public:
    static constexpr std::string_view kPrefix = "[UploadDirectPut] ";

    UploadDirectPutLog(std::string path, bool on, FileIo& files = SystemFileIo())
        : path_(std::move(path)), on_(on), files_(files) {}

    void write(std::string_view message) override;

  private:
    std::string path_;
    bool on_;
    FileIo& files_;
};

}  // namespace tx
