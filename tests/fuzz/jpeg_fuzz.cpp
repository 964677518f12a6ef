// JPEG files: screenshots, shrunk images, the webcam helper's output and the blur tool's.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/jpeg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tx::DecodeJpeg(std::vector<uint8_t>(data, data + size));
    return 0;
}
