#include "foundation/crc32.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tx {
namespace {

constexpr size_t kBlockSize = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// "0x" and eight lower-case hex digits.
std::string Hex8(uint32_t value) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "0x%08x", static_cast<unsigned int>(value));
    return buffer.data();
}

}  // namespace

Result<uint32_t> CCrc32Static::FileCrc32(const std::filesystem::path& path) {
    // "e": the descriptor is not inherited by programs this process starts.
    const FileHandle file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        return 0u;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    std::array<unsigned char, kBlockSize> block;
    errno = 0;
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
        crc = crc32(crc, block.data(), static_cast<uInt>(got));
    }
    if (std::ferror(file.get())) {
        const int error = errno != 0 ? errno : EIO;
        return Result<uint32_t>::fail("Cannot read " + path.string() + ": " + std::strerror(error),
                                      error);
    }
    return static_cast<uint32_t>(crc);
}

std::string CCrc32Static::FileCrc32Text(const std::filesystem::path& path) {
    const Result<uint32_t> crc = FileCrc32(path);
    if (!crc) {
        return "Error: [" + Hex8(static_cast<uint32_t>(crc.error().code)) + "]";
    }
    return Hex8(*crc);
}

}  // namespace tx
