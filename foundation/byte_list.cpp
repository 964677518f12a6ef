#include "foundation/byte_list.h"

#include <cstdint>

#include "foundation/hex.h"

namespace tx {
namespace {

void AppendByte(std::string& out, uint8_t value) {
    out += "0x";
    AppendHexByte(out, value, HexCase::Upper);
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
