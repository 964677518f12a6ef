// Bitmap files the screenshot helpers leave.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tx::BitmapFile::Decode(std::vector<uint8_t>(data, data + size));
    return 0;
}
