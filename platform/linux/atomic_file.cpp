#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/errno_text.h"
#include "platform/linux/unique_fd.h"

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
    return Status::fail(what + " " + path + ": " + ErrnoText(error), error);
}

// A temporary file that is removed unless it was committed by a rename.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) : path_(target + ".XXXXXX") {
        fd_.reset(mkostemp(path_.data(), O_CLOEXEC));
    }
    ~TemporaryFile() {
        fd_.reset();
        if (!committed_) {
            unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_.valid(); }
    const std::string& path() const { return path_; }

    Status write(std::string_view content, int mode) {
        size_t done = 0;
        while (done < content.size()) {
            const ssize_t n = ::write(fd_.get(), content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return ErrnoStatus("Cannot write", path_);
            }
            done += static_cast<size_t>(n);
        }
        if (fchmod(fd_.get(), static_cast<mode_t>(mode)) != 0 || fsync(fd_.get()) != 0) {
            return ErrnoStatus("Cannot flush", path_);
        }
        if (close(fd_.release()) != 0) {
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
    UniqueFd fd_;
    bool committed_ = false;
};

void SyncFolder(const std::string& folder) {
    const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        fsync(fd.get());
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
