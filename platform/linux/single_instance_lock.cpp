#include "platform/single_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/linux/errno_text.h"
#include "platform/linux/unique_fd.h"

namespace tx {
namespace {

int FlockRetryingOnSignals(int fd, int operation) {
    int rc = 0;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

Result<SingleInstanceLock> SingleInstanceLock::acquire(const std::string& path) {
    // O_NOFOLLOW: the lock file is never a link planted by someone else.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) {
        return Result<SingleInstanceLock>::fail("Cannot open the lock file " + path + ": " +
                                                ErrnoText(errno));
    }
    if (FlockRetryingOnSignals(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return Result<SingleInstanceLock>::fail(
                "The lock file " + path + " is held by another instance", kAlreadyHeld);
        }
        return Result<SingleInstanceLock>::fail("Cannot lock the lock file " + path + ": " +
                                                ErrnoText(error));
    }
    return SingleInstanceLock(fd.release());
}

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept {
    if (this != &other) {
        UniqueFd released(std::exchange(handle_, std::exchange(other.handle_, -1)));
    }
    return *this;
}

SingleInstanceLock::~SingleInstanceLock() {
    UniqueFd released(handle_);
}

}  // namespace tx
