#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx {

// The file operations of the program's stores and writers. Each operation is one access to the
// disk that succeeds or fails on its own, so that a test can make any one of them fail; the
// stores take a FileIo for that, with the system's files as default. Interrupted calls and short
// writes are retried inside; descriptors never leave the implementation.
//
// A failure's code is the system's error number; its message names the step and the path, and
// starts with "Cannot open " when the file could not be opened or created.
class FileIo {
  public:
    virtual ~FileIo() = default;

    // The whole content of a regular file.
    virtual Result<std::string> readFile(const std::string& path) = 0;
    // Appends the whole content of a regular file to `target`, without a second copy of it where
    // the implementation can: large files go straight into a buffer the caller has reserved.
    // After a failure `target` is as it was; running out of memory fails with ENOMEM.
    virtual Status appendFileContent(const std::string& path, std::string& target);
    // Creates or truncates `path` (a new file gets `mode` less the umask) and writes `content`.
    // After a failed write the file is removed, so that no part of `content` passes for all of it.
    virtual Status writeFile(const std::string& path, std::string_view content, int mode) = 0;
    // Appends `content` at the end of `path`, creating it with `mode` (less the umask) when
    // missing.
    virtual Status appendFile(const std::string& path, std::string_view content, int mode) = 0;
    // Writes `content` to a new file with a unique name beside `target`, sets its mode to `mode`
    // and flushes it to the disk; the new file's path. On failure nothing is left behind.
    virtual Result<std::string> writeTemporaryFile(const std::string& target,
                                                   std::string_view content, int mode) = 0;
    virtual Result<uint64_t> fileSize(const std::string& path) = 0;
    // Cuts the file to `size` bytes.
    virtual Status truncateFile(const std::string& path, uint64_t size) = 0;
    // Renames `from` to `to`, replacing `to`.
    virtual Status renameFile(const std::string& from, const std::string& to) = 0;
    virtual Status removeFile(const std::string& path) = 0;
    // Flushes the folder's entries, such as a rename inside it, to the disk.
    virtual Status syncFolder(const std::string& folder) = 0;

    // Replaces the file at `path` with `content` so that a reader sees either the old file or the
    // whole new one: the content goes to a temporary file in the same folder, flushed, and is
    // renamed over the target. On failure the target is untouched and the temporary file removed.
    Status writeAtomically(const std::string& path, std::string_view content, int mode = 0600);
    // Appends `content` whole or not at all: after a failed append the file is cut back to its
    // old length, so that what it held before never ends in a fragment.
    Status appendWhole(const std::string& path, std::string_view content, int mode = 0600);
};

// Whether `error` says that the file could not be opened or created.
bool FailedToOpen(const Error& error);

// The files of this system. It holds no state; tests pass their own FileIo instead.
FileIo& SystemFileIo();

}  // namespace tx
