#include "platform/system_info.h"

#include <limits.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <utility>

namespace tx {
namespace {

constexpr const char* kOsReleasePath = "/etc/os-release";
constexpr const char* kVendorOsReleasePath = "/usr/lib/os-release";

// An os-release value as a shell reads it: quoted parts without their quotes, backslash escapes
// resolved, whitespace after an unquoted value dropped.
std::string UnquoteOsReleaseValue(std::string_view raw) {
    constexpr std::string_view kEscapedInDoubleQuotes = "\"\\`$";
    std::string value;
    size_t keep = 0;  // length of `value` without the unquoted whitespace at its end
    char quote = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        const bool hasNext = i + 1 < raw.size();
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && std::isspace(static_cast<unsigned char>(c)) != 0) {
            value += c;
            continue;
        } else if (c == '\\' && hasNext && quote == 0) {
            value += raw[++i];
        } else if (c == '\\' && hasNext && quote == '"' &&
                   kEscapedInDoubleQuotes.find(raw[i + 1]) != std::string_view::npos) {
            value += raw[++i];
        } else {
            value += c;
        }
        keep = value.size();
    }
    value.resize(keep);
    return value;
}

std::optional<std::string> PrettyNameFrom(std::ifstream& file) {
    std::optional<std::string> prettyName;
    std::string line;
    while (std::getline(file, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 12, "PRETTY_NAME=") == 0) {
            prettyName = UnquoteOsReleaseValue(line.substr(start + 12));
        }
    }
    if (!prettyName || prettyName->empty()) {
        return std::nullopt;
    }
    return prettyName;
}

struct KernelVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// The leading "major.minor.patch" of a kernel release such as "6.1.0-28-amd64"; parts that are
// missing count as 0. nullopt when the text does not start with a number.
std::optional<KernelVersion> ParseKernelRelease(std::string_view release) {
    std::array<int, 3> parts{};
    const char* pos = release.data();
    const char* end = release.data() + release.size();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (pos == end || std::isdigit(static_cast<unsigned char>(*pos)) == 0) {
            if (i == 0) {
                return std::nullopt;
            }
            break;
        }
        const auto [next, error] = std::from_chars(pos, end, parts[i]);
        if (error != std::errc()) {
            return std::nullopt;
        }
        if (next == end || *next != '.') {
            break;
        }
        pos = next + 1;
    }
    return KernelVersion{parts[0], parts[1], parts[2]};
}

}  // namespace

LinuxSystemInfo::LinuxSystemInfo(std::string osReleasePath,
                                 std::optional<std::string> kernelRelease)
    : osReleasePath_(std::move(osReleasePath)), kernelRelease_(std::move(kernelRelease)) {}

long LinuxSystemInfo::processId() const {
    return static_cast<long>(::getpid());
}

std::string LinuxSystemInfo::hostName() const {
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

std::optional<std::string> LinuxSystemInfo::osDescription() const {
    std::ifstream file(osReleasePath_);
    if (!file && osReleasePath_ == kOsReleasePath) {
        file.open(kVendorOsReleasePath);
    }
    if (!file) {
        return std::nullopt;
    }
    auto prettyName = PrettyNameFrom(file);
    if (!prettyName) {
        return std::nullopt;
    }
    const KernelVersion version = ParseKernelRelease(kernelRelease()).value_or(KernelVersion{});
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), " Version %d.%d.%d ", version.major, version.minor,
                  version.patch);
    return *prettyName + text.data();
}

std::string LinuxSystemInfo::osVersion() const {
    const auto version = ParseKernelRelease(kernelRelease());
    if (!version) {
        return {};
    }
    return std::to_string(version->major) + "." + std::to_string(version->minor);
}

std::string LinuxSystemInfo::kernelRelease() const {
    if (kernelRelease_) {
        return *kernelRelease_;
    }
    utsname info{};
    if (::uname(&info) != 0) {
        return {};
    }
    return info.release;
}

}  // namespace tx
