#include "platform/system_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/errno_text.h"

namespace tx {
namespace {

// Nobody but root or this user owns it, and neither group nor others may write to it.
bool ChangeableOnlyByOwner(const struct stat& info) {
    const bool trustedOwner = info.st_uid == 0 || info.st_uid == ::geteuid();
    return trustedOwner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

Status CheckEntry(const std::string& path, bool folder) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return Status::fail(path + ": " + ErrnoText(errno));
    }
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) {
        return Status::fail(path + (folder ? " is not a folder" : " is not a regular file"));
    }
    if (!folder && (info.st_mode & S_IXUSR) == 0) {
        return Status::fail(path + " is not executable");
    }
    if (!ChangeableOnlyByOwner(info)) {
        return Status::fail(path + " may be changed by other users");
    }
    return Status::ok();
}

}  // namespace

Result<std::string> TrustedSystemProgram(std::string_view name, const std::string& folder) {
    if (name.empty() || name.find('/') != std::string_view::npos || folder.empty() ||
        folder.front() != '/') {
        return Result<std::string>::fail("Not a system program: " + std::string(name));
    }
    if (Status checked = CheckEntry(folder, true); !checked) {
        return Result<std::string>(checked.error());
    }
    std::string path = (folder.back() == '/' ? folder : folder + "/") + std::string(name);
    if (Status checked = CheckEntry(path, false); !checked) {
        return Result<std::string>(checked.error());
    }
    return path;
}

}  // namespace tx
