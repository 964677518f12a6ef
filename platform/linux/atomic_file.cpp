#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tx {
namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

Status ErrnoStatus(const std::string& what, const std::string& path) {
    const int error = errno;
    return Status::fail(what + " " + path + ": " + std::generic_category().message(error), error);
}

// A temporary file that is removed unless it was committed by a rename.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) : path_(target + ".XXXXXX") {
        fd_ = mkostemp(path_.data(), O_CLOEXEC);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (!committed_) {
            unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    Status write(std::string_view content, int mode) {
        size_t done = 0;
        while (done < content.size()) {
            const ssize_t n = ::write(fd_, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return ErrnoStatus("Cannot write", path_);
            }
            done += static_cast<size_t>(n);
        }
        if (fchmod(fd_, static_cast<mode_t>(mode)) != 0 || fsync(fd_) != 0) {
            return ErrnoStatus("Cannot flush", path_);
        }
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) {
            return ErrnoStatus("Cannot close", path_);
        }
        return Status::ok();
    }

    Status commit(const std::string& target) {
        if (rename(path_.c_str(), target.c_str()) != 0) {
            return ErrnoStatus("Cannot replace", target);
        }
        committed_ = true;
        return Status::ok();
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

Status WriteFileAtomically(const std::string& path, std::string_view content, int mode) {
    TemporaryFile temp(path);
    if (!temp.valid()) {
        return ErrnoStatus("Cannot create a temporary file for", path);
    }
    if (Status written = temp.write(content, mode); !written) {
        return written;
    }
    if (Status replaced = temp.commit(path); !replaced) {
        return replaced;
    }
    SyncFolder(FolderOf(path));
    return Status::ok();
}

}  // namespace tx
