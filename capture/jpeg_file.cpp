#include "capture/jpeg_file.h"

#include <turbojpeg.h>

#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "capture/bitmap_file.h"
#include "capture/image_limits.h"
#include "platform/file_io.h"
#include "platform/large_buffer.h"

namespace tx {
namespace {

struct TjHandleDestroyer {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjHandleDestroyer>;

// The output buffer is sized for the worst case but only its start is written: large-buffer memory
// keeps the pages that are touched few.
struct LargeBufferFree {
    void operator()(unsigned char* buffer) const { FreeLargeBuffer(buffer); }
};
using TjBuffer = std::unique_ptr<unsigned char, LargeBufferFree>;

// A compressed image.
struct EncodedJpeg {
    TjBuffer buffer;
    unsigned long size = 0;

    std::string_view bytes() const {
        return {reinterpret_cast<const char*>(buffer.get()), static_cast<size_t>(size)};
    }
};

std::string TjMessage(const char* what, void* handle) {
    return std::string(what) + ": " + tjGetErrorStr2(handle);
}

// The first row in memory, its positive pitch and the flag that tells TurboJPEG the row order.
struct SourceRows {
    const unsigned char* first = nullptr;
    int pitch = 0;
    int flags = 0;
};

Result<SourceRows> RowsOf(const ImageView& image) {
    const std::ptrdiff_t minimum = static_cast<std::ptrdiff_t>(image.width) * kBytesPerPixel;
    const std::ptrdiff_t magnitude = image.pitch < 0 ? -image.pitch : image.pitch;
    if (image.empty() || magnitude < minimum || magnitude > std::numeric_limits<int>::max()) {
        return Result<SourceRows>::fail("Cannot encode an empty or malformed image");
    }
    if (image.pitch > 0) {
        return SourceRows{image.top, static_cast<int>(magnitude), 0};
    }
    // A bottom-up buffer: its lowest address is the bottom row.
    return SourceRows{image.row(image.height - 1), static_cast<int>(magnitude), TJFLAG_BOTTOMUP};
}

Result<EncodedJpeg> Compress(const ImageView& image, int quality) {
    auto rows = RowsOf(image);
    if (!rows) {
        return rows.error();
    }
    TjHandle handle(tjInitCompress());
    if (!handle) {
        return Result<EncodedJpeg>::fail(TjMessage("Cannot start the JPEG encoder", nullptr));
    }
    const unsigned long capacity = tjBufSize(image.width, image.height, TJSAMP_420);
    if (capacity == static_cast<unsigned long>(-1) ||
        capacity > static_cast<unsigned long>(std::numeric_limits<int>::max())) {
        return Result<EncodedJpeg>::fail(TjMessage("Cannot size the JPEG buffer", nullptr));
    }
    EncodedJpeg out{nullptr, capacity};
    try {
        out.buffer.reset(static_cast<unsigned char*>(AllocateLargeBuffer(capacity)));
    } catch (const std::bad_alloc&) {
        return Result<EncodedJpeg>::fail("Out of memory for the JPEG buffer");
    }
    unsigned char* target = out.buffer.get();
    const int result =
        tjCompress2(handle.get(), rows->first, image.width, rows->pitch, image.height, TJPF_BGRX,
                    &target, &out.size, TJSAMP_420, quality, TJFLAG_NOREALLOC | rows->flags);
    if (result != 0) {
        return Result<EncodedJpeg>::fail(TjMessage("Cannot encode the JPEG image", handle.get()));
    }
    return out;
}

// The whole file as bytes.
Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    Result<std::string> content = SystemFileIo().readFile(path);
    if (!content) {
        return content.error();
    }
    const std::string& text = *content;
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

Result<std::vector<uint8_t>> EncodeJpeg(const ImageView& image, int quality) {
    auto encoded = Compress(image, quality);
    if (!encoded) {
        return encoded.error();
    }
    const unsigned char* begin = encoded->buffer.get();
    return std::vector<uint8_t>(begin, begin + encoded->size);
}

Status SaveJpeg(const std::string& path, const ImageView& image, int quality) {
    auto encoded = Compress(image, quality);
    if (!encoded) {
        return Status::fail(encoded.message() + " for " + path);
    }
    return SystemFileIo().writeAtomically(path, encoded->bytes(), 0644);
}

Result<Image> DecodeJpeg(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<unsigned long>::max()) {
        return Result<Image>::fail("Not a JPEG image");
    }
    TjHandle handle(tjInitDecompress());
    if (!handle) {
        return Result<Image>::fail(TjMessage("Cannot start the JPEG decoder", nullptr));
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0) {
        return Result<Image>::fail(TjMessage("Not a JPEG image", handle.get()));
    }
    if (Status size = CheckImageSize(width, height); !size) {
        return size.error();
    }
    Image image(width, height);
    if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), image.pixels().data(), width,
                      static_cast<int>(image.pitch()), height, TJPF_BGRX, 0) != 0) {
        return Result<Image>::fail(TjMessage("Cannot decode the JPEG image", handle.get()));
    }
    return image;
}

Result<Image> LoadJpeg(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    auto image = DecodeJpeg(bytes.value());
    if (!image) {
        return Result<Image>::fail(image.message() + ": " + path);
    }
    return image;
}

Result<Image> LoadImageFile(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    const std::vector<uint8_t>& b = bytes.value();
    Result<Image> image = Result<Image>::fail("Neither a JPEG nor a bitmap file");
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8) {
        image = DecodeJpeg(b);
    } else if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
        image = BitmapFile::Decode(b);
    }
    if (!image) {
        return Result<Image>::fail(image.message() + ": " + path);
    }
    return image;
}

}  // namespace tx
