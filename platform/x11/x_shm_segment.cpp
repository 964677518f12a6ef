#include "platform/x11/x_shm_segment.h"

#include <cerrno>
#include <string>

#include "platform/x11/x_error_trap.h"

namespace tx {
namespace {

using SegmentResult = Result<std::unique_ptr<XShmSegment>>;

// Attaches the segment to the server; false when the server refused it.
bool AttachToServer(Display* display, XShmSegmentInfo& info) {
    XErrorTrap trap(display);
    const bool sent = XShmAttach(display, &info) != 0;
    return sent && trap.sync() == 0;
}

}  // namespace

SegmentResult XShmSegment::Create(Display* display, size_t size) {
    if (XShmQueryExtension(display) == False) {
        return SegmentResult::fail("The X server has no MIT-SHM extension");
    }
    XShmSegmentInfo info{};
    info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (info.shmid < 0) {
        return SegmentResult::fail("shmget failed", errno);
    }
    void* address = shmat(info.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        const int error = errno;
        shmctl(info.shmid, IPC_RMID, nullptr);
        return SegmentResult::fail("shmat failed", error);
    }
    info.shmaddr = static_cast<char*>(address);
    info.readOnly = False;
    const bool attached = AttachToServer(display, info);
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        return SegmentResult::fail("The X server could not attach the shared memory segment");
    }
    return std::make_unique<XShmSegment>(Attached{}, display, size, info);
}

XShmSegment::~XShmSegment() {
    XShmDetach(display_, &info_);
    XSync(display_, False);
    shmdt(info_.shmaddr);
}

}  // namespace tx
