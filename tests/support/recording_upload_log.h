#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formupload/upload_log.h"

namespace tx::test {

// Keeps the lines of an upload routine for tests to inspect.
class RecordingUploadLog final : public UploadLog {
  public:
    void write(std::string_view message) override { lines.emplace_back(message); }

    std::vector<std::string> lines;
};

}  // namespace tx::test
