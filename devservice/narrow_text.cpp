#include "devservice/narrow_text.h"

#include <iconv.h>

#include <algorithm>
#include <memory>

namespace tx::dev {
namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// One character converted, or "?" when it has no single-byte form.
std::string ConvertOne(iconv_t handle, std::string_view sequence) {
    std::string input(sequence);
    char out[8];
    char* in = input.data();
    size_t inLeft = input.size();
    char* outPointer = out;
    size_t outLeft = sizeof(out);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    if (iconv(handle, &in, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0) {
        return "?";
    }
    return std::string(out, outPointer);
}

}  // namespace

std::string NarrowText(std::string_view utf8) {
    const iconv_t raw = iconv_open("WINDOWS-1252", "UTF-8");
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        return std::string(utf8);
    }
    IconvHandle handle(raw);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i++];
            continue;
        }
        const size_t length = std::min(SequenceLength(lead), utf8.size() - i);
        out += ConvertOne(raw, utf8.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace tx::dev
