#pragma once

#include <cstdint>

namespace tx {

struct ProjectRecord;

// Takes a slot's screenshot: photographs the monitors (or stands in the no-screen images where
// the project wants no capture) and shrinks the result, leaving the slot's image files named
// after its log time.
class SlotCapturer {
  public:
    virtual ~SlotCapturer() = default;
    // False when no screenshot was taken; the slot then gets no record.
    virtual bool capture(int64_t logTime, const ProjectRecord& project) = 0;
};

}  // namespace tx
