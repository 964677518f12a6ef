#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/result.h"

namespace tx {

// The CRC-32 (ISO-HDLC: reflected polynomial 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF) of a file's bytes, as the image checksum of an upload.
class CCrc32Static {
  public:
    // The checksum of the file at `path`. A file that cannot be opened counts as empty (0);
    // a read error fails with the system error number as its code.
    static Result<uint32_t> FileCrc32(const std::filesystem::path& path);

    // "0x%08x" of the checksum, or "Error: [0x%08x]" of the error code.
    static std::string FileCrc32Text(const std::filesystem::path& path);
};

}  // namespace tx
