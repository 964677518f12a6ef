#include "platform/file_io.h"

#include <cerrno>
#include <new>

namespace tx {
namespace {

constexpr std::string_view kOpenFailure = "Cannot open ";

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Status FileIo::appendFileContent(const std::string& path, std::string& target) {
    Result<std::string> content = readFile(path);
    if (!content) {
        return content.status();
    }
    try {
        target += *content;
    } catch (const std::bad_alloc&) {
        return Status::fail("Cannot read " + path + ": out of memory", ENOMEM);
    }
    return Status::ok();
}

Status FileIo::writeAtomically(const std::string& path, std::string_view content, int mode) {
    const Result<std::string> temporary = writeTemporaryFile(path, content, mode);
    if (!temporary) {
        return temporary.status();
    }
    if (Status replaced = renameFile(*temporary, path); !replaced) {
        (void)removeFile(*temporary);
        return replaced;
    }
    // The new file is whole either way; a folder that cannot be flushed only makes the rename
    // less durable.
    (void)syncFolder(FolderOf(path));
    return Status::ok();
}

Status FileIo::appendWhole(const std::string& path, std::string_view content, int mode) {
    const Result<uint64_t> before = fileSize(path);
    // Without the old length (other than for a new file) nothing can be cut back safely.
    const bool known = before || before.error().code == ENOENT;
    Status appended = appendFile(path, content, mode);
    if (!appended && known) {
        (void)truncateFile(path, before ? *before : 0);
    }
    return appended;
}

bool FailedToOpen(const Error& error) {
    return error.message.starts_with(kOpenFailure);
}

}  // namespace tx
