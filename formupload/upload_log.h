#pragma once

#include <string_view>

namespace tx {

// Where an upload routine writes its lines ("Building multi-part form payload...").
class UploadLog {
  public:
    virtual ~UploadLog() = default;
    virtual void write(std::string_view message) = 0;
};

// Drops every line.
class NullUploadLog final : public UploadLog {
  public:
    void write(std::string_view) override {}
};

}  // namespace tx
