#include "foundation/byte_list.h"

#include <cstdint>

namespace tx {
namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& out, uint8_t value) {
    out += "0x";
    out.push_back(kUpperHexDigits[value >> 4]);
    out.push_back(kUpperHexDigits[value & 0x0F]);
}

}  // namespace

std::string ByteList(std::string_view text) {
    std::string out;
    out.reserve((text.size() + 1) * 4);
    for (const char byte : text) {
        AppendByte(out, static_cast<uint8_t>(byte));
    }
    AppendByte(out, 0);
    return out;
}

}  // namespace tx
