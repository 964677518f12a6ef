#pragma once

// Fault injection for persistence: the system's files, with the i-th file operation made to fail.
// A persistence test arms the fault at i = 1, 2, ... in turn until a run no longer reaches the
// i-th operation, and checks after each run that the file on disk is the old one intact or the
// new one whole, and that the next start recovers.

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tx::test {

// How the chosen operation fails.
enum class FileFault {
    // Nothing is done.
    FailBefore,
    // An operation that writes content writes its first half, then fails and leaves what it
    // wrote, as a crash or a full disk in the middle of the write would. Operations without
    // content fail as with FailBefore.
    ShortWrite,
};

inline const char* FileFaultName(FileFault fault) {
    return fault == FileFault::FailBefore ? "fail before" : "short write";
}

// Passes every operation to `real`, counting them from the last arm(), and makes the armed one
// fail with the chosen error number (EIO unless told). A full disk can also be simulated: while
// it is full, every operation that writes content writes its first half and fails with ENOSPC.
class FaultyFileIo final : public FileIo {
  public:
    explicit FaultyFileIo(FileIo& real = SystemFileIo()) : real_(real) {}

    // Makes the `failAt`-th operation from now on (counting from 1) fail in the way of `fault`.
    void arm(int failAt, FileFault fault, int error = EIO) {
        failAt_ = failAt;
        fault_ = fault;
        error_ = error;
        count_ = 0;
        fired_ = false;
    }
    void disarm() { failAt_ = 0; }
    // Fills the disk (or frees it again).
    void setDiskFull(bool full) { diskFull_ = full; }
    // Whether the armed operation was reached and failed.
    bool fired() const { return fired_; }
    // The operations since the last arm().
    int operations() const { return count_; }

    Result<std::string> readFile(const std::string& path) override {
        if (failsNow()) {
            return Injected("read", path);
        }
        return real_.readFile(path);
    }
    Status writeFile(const std::string& path, std::string_view content, int mode) override {
        if (failsNow() || diskFull_) {
            if (shortWrites()) {
                (void)real_.writeFile(path, FirstHalf(content), mode);
            }
            return Injected("write", path);
        }
        return real_.writeFile(path, content, mode);
    }
    Status appendFile(const std::string& path, std::string_view content, int mode) override {
        if (failsNow() || diskFull_) {
            if (shortWrites()) {
                (void)real_.appendFile(path, FirstHalf(content), mode);
            }
            return Injected("append to", path);
        }
        return real_.appendFile(path, content, mode);
    }
    Result<std::string> writeTemporaryFile(const std::string& target, std::string_view content,
                                           int mode) override {
        if (failsNow() || diskFull_) {
            if (shortWrites()) {
                (void)real_.writeTemporaryFile(target, FirstHalf(content), mode);
            }
            return Injected("write a temporary file for", target);
        }
        return real_.writeTemporaryFile(target, content, mode);
    }
    Result<uint64_t> fileSize(const std::string& path) override {
        if (failsNow()) {
            return Injected("look at", path);
        }
        return real_.fileSize(path);
    }
    Status truncateFile(const std::string& path, uint64_t size) override {
        if (failsNow()) {
            return Injected("truncate", path);
        }
        return real_.truncateFile(path, size);
    }
    Status renameFile(const std::string& from, const std::string& to) override {
        if (failsNow()) {
            return Injected("replace", to);
        }
        return real_.renameFile(from, to);
    }
    Status removeFile(const std::string& path) override {
        if (failsNow()) {
            return Injected("remove", path);
        }
        return real_.removeFile(path);
    }
    Status syncFolder(const std::string& folder) override {
        if (failsNow()) {
            return Injected("flush", folder);
        }
        return real_.syncFolder(folder);
    }

  private:
    Error Injected(const std::string& step, const std::string& path) const {
        const int error = armedNow_ ? error_ : ENOSPC;
        return Error{"Injected fault: cannot " + step + " " + path, error};
    }
    bool shortWrites() const { return armedNow_ ? fault_ == FileFault::ShortWrite : diskFull_; }
    static std::string_view FirstHalf(std::string_view content) {
        return content.substr(0, content.size() / 2);
    }
    bool failsNow() {
        ++count_;
        armedNow_ = failAt_ > 0 && count_ == failAt_;
        fired_ = fired_ || armedNow_;
        return armedNow_;
    }

    FileIo& real_;
    int failAt_ = 0;
    FileFault fault_ = FileFault::FailBefore;
    int error_ = EIO;
    bool diskFull_ = false;
    // Whether the operation under way is the armed one.
    bool armedNow_ = false;
    int count_ = 0;
    bool fired_ = false;
};

}  // namespace tx::test
