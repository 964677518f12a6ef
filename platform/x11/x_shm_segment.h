#pragma once

#include <cstddef>
#include <memory>

#include "platform/result.h"
#include "platform/x11/xlib.h"

namespace tx {

// A System V shared memory segment that this process and the X server both have attached, for
// XShmGetImage. The segment is marked for removal as soon as both are attached, so the system
// frees it when the last of them detaches, even after a crash. It never moves in memory: the X
// images that use it point at its XShmSegmentInfo.
class XShmSegment {
  public:
    // Fails when the server lacks the extension or cannot attach the segment (a remote display).
    static Result<std::unique_ptr<XShmSegment>> Create(Display* display, size_t size);
    ~XShmSegment();
    XShmSegment(const XShmSegment&) = delete;
    XShmSegment& operator=(const XShmSegment&) = delete;

    size_t size() const { return size_; }
    char* address() const { return info_.shmaddr; }
    XShmSegmentInfo* info() { return &info_; }

  private:
    struct Attached {};  // only Create makes segments, once both sides are attached

  public:
    XShmSegment(Attached, Display* display, size_t size, XShmSegmentInfo info)
        : display_(display), size_(size), info_(info) {}

  private:
    Display* display_;
    size_t size_;
    XShmSegmentInfo info_;
};

}  // namespace tx
