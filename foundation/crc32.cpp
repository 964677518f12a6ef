#include "foundation/crc32.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/file_io.h"

namespace tx {
namespace {

constexpr size_t kBlockSize = 1 << 20;

// "0x" and eight lower-case hex digits.
std::string Hex8(uint32_t value) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "0x%08x", static_cast<unsigned int>(value));
    return buffer.data();
}

}  // namespace

Result<uint32_t> CCrc32Static::FileCrc32(const std::filesystem::path& path) {
    const Result<std::string> content = SystemFileIo().readFile(path.string());
    if (!content) {
        if (FailedToOpen(content.error())) {
            return 0u;
        }
        return content.error();
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    std::string_view rest = *content;
    // zlib takes at most a uInt at a time.
    while (!rest.empty()) {
        const std::string_view block = rest.substr(0, kBlockSize);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()),
                    static_cast<uInt>(block.size()));
        rest.remove_prefix(block.size());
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
