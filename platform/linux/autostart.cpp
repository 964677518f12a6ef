#include "platform/autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_io.h"
#include "platform/linux/errno_text.h"

namespace tx {
namespace {

// The escapes every string value of a desktop entry needs.
std::string EscapeDesktopString(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    if (!out.empty() && out.front() == ' ') {
        out.replace(0, 1, "\\s");
    }
    return out;
}

// `path` as one argument of an Exec key: in double quotes with ", `, $ and \ escaped, "%"
// doubled so it is no field code, then escaped as a string value.
std::string ExecValue(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    return EscapeDesktopString(quoted);
}

std::string DesktopEntry(const std::string& name, const std::string& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EscapeDesktopString(name) + "\n" + "Exec=" + ExecValue(programPath) + "\n" +
           "X-GNOME-Autostart-enabled=true\n"
           "NoDisplay=false\n";
}

bool ValidEntryName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

XdgAutostart::XdgAutostart(std::string configFolder) : folder_(std::move(configFolder)) {}

std::string XdgAutostart::entryPath(const std::string& name) const {
    std::string file;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        file += std::isblank(byte) ? '-' : static_cast<char>(std::tolower(byte));
    }
    return folder_ + "/autostart/" + file + ".desktop";
}

Status XdgAutostart::open() {
    const std::string folder = folder_ + "/autostart";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Status::fail("Cannot create " + folder + ": " + error.message(), error.value());
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const int code = errno;
        return Status::fail("Cannot change " + folder + ": " + ErrnoText(code), code);
    }
    return Status::ok();
}

Status XdgAutostart::add(const std::string& name, const std::string& programPath) {
    if (!ValidEntryName(name) || programPath.empty()) {
        return Status::fail("Invalid autostart entry \"" + name + "\"", EINVAL);
    }
    if (Status opened = open(); !opened) {
        return opened;
    }
    return SystemFileIo().writeAtomically(entryPath(name), DesktopEntry(name, programPath), 0644);
}

Status XdgAutostart::remove(const std::string& name) {
    if (!ValidEntryName(name)) {
        return Status::fail("Invalid autostart entry \"" + name + "\"", EINVAL);
    }
    const std::string path = entryPath(name);
    if (::unlink(path.c_str()) != 0) {
        const int code = errno;
        return Status::fail("Cannot remove " + path + ": " + ErrnoText(code), code);
    }
    return Status::ok();
}

bool XdgAutostart::exists(const std::string& name) const {
    struct stat info {};
    return ValidEntryName(name) && ::stat(entryPath(name).c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

}  // namespace tx
