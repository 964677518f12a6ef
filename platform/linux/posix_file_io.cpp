#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/file_io.h"
#include "platform/linux/errno_text.h"
#include "platform/linux/unique_fd.h"

namespace tx {
namespace {

// A failure of `step` ("Cannot write") on `path` with the current errno.
Error SystemError(const std::string& step, const std::string& path) {
    const int error = errno != 0 ? errno : EIO;
    return Error{step + " " + path + ": " + ErrnoText(error), error};
}

Error OpenError(const std::string& path) {
    return SystemError("Cannot open", path);
}

UniqueFd Open(const std::string& path, int flags, int mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

// Writes all of `content`, retrying after signals and short writes.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Reads to the end, retrying after signals; the size is only a first guess.
bool ReadAll(int fd, std::string& content, size_t expected) {
    content.resize(expected > 0 ? expected : 4096);
    size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            content.resize(content.size() * 2);
        }
        const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            content.resize(filled);
            return true;
        }
        filled += static_cast<size_t>(n);
    }
}

// One read, retried after signals: the bytes read, 0 at the end, -1 on failure.
ssize_t ReadSome(int fd, char* into, size_t size) {
    ssize_t n = 0;
    do {
        n = ::read(fd, into, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Appends everything up to the end of the file to `target`: the `expected` bytes go straight
// into it (no reallocation when the caller reserved room), anything the file grew by after that
// is appended in pieces.
bool AppendAll(int fd, std::string& target, size_t expected) {
    size_t filled = target.size();
    target.resize(filled + expected);
    while (filled < target.size()) {
        const ssize_t n = ReadSome(fd, target.data() + filled, target.size() - filled);
        if (n <= 0) {
            target.resize(filled);
            return n == 0;
        }
        filled += static_cast<size_t>(n);
    }
    char piece[4096];
    for (;;) {
        const ssize_t n = ReadSome(fd, piece, sizeof piece);
        if (n <= 0) {
            return n == 0;
        }
        target.append(piece, static_cast<size_t>(n));
    }
}

// Closes the descriptor and reports whether the data reached the file.
bool Close(UniqueFd& fd) {
    return ::close(fd.release()) == 0;
}

// Opens a regular file for reading and gives its size; anything else (a folder, a device) is
// refused.
Result<UniqueFd> OpenRegularFile(const std::string& path, size_t& size) {
    UniqueFd fd = Open(path, O_RDONLY);
    if (!fd.valid()) {
        return OpenError(path);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return SystemError("Cannot read", path);
    }
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return SystemError("Cannot read", path);
    }
    size = static_cast<size_t>(info.st_size);
    return fd;
}

class PosixFileIo final : public FileIo {
  public:
    Result<std::string> readFile(const std::string& path) override {
        size_t size = 0;
        Result<UniqueFd> fd = OpenRegularFile(path, size);
        if (!fd) {
            return fd.error();
        }
        std::string content;
        if (!ReadAll(fd->get(), content, size)) {
            return SystemError("Cannot read", path);
        }
        return content;
    }

    Status appendFileContent(const std::string& path, std::string& target) override {
        size_t size = 0;
        Result<UniqueFd> fd = OpenRegularFile(path, size);
        if (!fd) {
            return fd.error();
        }
        const size_t before = target.size();
        try {
            if (!AppendAll(fd->get(), target, size)) {
                const Error failed = SystemError("Cannot read", path);
                target.resize(before);
                return failed;
            }
        } catch (const std::bad_alloc&) {
            target.resize(before);
            errno = ENOMEM;
            return SystemError("Cannot read", path);
        }
        return Status::ok();
    }

    Status writeFile(const std::string& path, std::string_view content, int mode) override {
        UniqueFd fd = Open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
        if (!fd.valid()) {
            return OpenError(path);
        }
        if (!WriteAll(fd.get(), content) || !Close(fd)) {
            const Error failed = SystemError("Cannot write", path);
            fd.reset();
            ::unlink(path.c_str());
            return failed;
        }
        return Status::ok();
    }

    Status appendFile(const std::string& path, std::string_view content, int mode) override {
        UniqueFd fd = Open(path, O_WRONLY | O_APPEND | O_CREAT, mode);
        if (!fd.valid()) {
            return OpenError(path);
        }
        if (!WriteAll(fd.get(), content) || !Close(fd)) {
            return SystemError("Cannot append to", path);
        }
        return Status::ok();
    }

    Result<std::string> writeTemporaryFile(const std::string& target, std::string_view content,
                                           int mode) override {
        std::string path = target + ".XXXXXX";
        UniqueFd fd(::mkostemp(path.data(), O_CLOEXEC));
        if (!fd.valid()) {
            return SystemError("Cannot open a temporary file for", target);
        }
        const bool written = WriteAll(fd.get(), content) &&
                             ::fchmod(fd.get(), static_cast<mode_t>(mode)) == 0 &&
                             ::fsync(fd.get()) == 0 && Close(fd);
        if (!written) {
            const Error failed = SystemError("Cannot write", path);
            fd.reset();
            ::unlink(path.c_str());
            return failed;
        }
        return path;
    }

    Result<uint64_t> fileSize(const std::string& path) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return SystemError("Cannot look at", path);
        }
        return static_cast<uint64_t>(info.st_size);
    }

    Status truncateFile(const std::string& path, uint64_t size) override {
        int result = -1;
        do {
            result = ::truncate(path.c_str(), static_cast<off_t>(size));
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            return SystemError("Cannot truncate", path);
        }
        return Status::ok();
    }

    Status renameFile(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return SystemError("Cannot replace", to);
        }
        return Status::ok();
    }

    Status removeFile(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) {
            return SystemError("Cannot remove", path);
        }
        return Status::ok();
    }

    Status syncFolder(const std::string& folder) override {
        const UniqueFd fd = Open(folder, O_RDONLY | O_DIRECTORY);
        if (!fd.valid()) {
            return OpenError(folder);
        }
        if (::fsync(fd.get()) != 0) {
            return SystemError("Cannot flush", folder);
        }
        return Status::ok();
    }
};

}  // namespace

FileIo& SystemFileIo() {
    static PosixFileIo files;
    return files;
}

}  // namespace tx
