#include "protocol/content_sniffing.h"

#include <algorithm>
#include <array>

namespace tx {
namespace {

// A pattern and its mask, as the standard writes them: a byte matches when
// (byte & mask) == pattern.
struct Signature {
    std::string_view pattern;
    std::string_view mask;
    const char* type;
};

using namespace std::string_view_literals;

constexpr std::array kImageSignatures{
    Signature{"\x00\x00\x01\x00"sv, "\xFF\xFF\xFF\xFF"sv, "image/x-icon"},
    Signature{"\x00\x00\x02\x00"sv, "\xFF\xFF\xFF\xFF"sv, "image/x-icon"},
    Signature{"BM"sv, "\xFF\xFF"sv, "image/bmp"},
    Signature{"GIF87a"sv, "\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/gif"},
    Signature{"GIF89a"sv, "\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/gif"},
    Signature{"RIFF\x00\x00\x00\x00WEBPVP"sv,
              "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/webp"},
    Signature{"\x89PNG\r\n\x1A\n"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/png"},
    Signature{"\xFF\xD8\xFF"sv, "\xFF\xFF\xFF"sv, "image/jpeg"},
};

constexpr size_t kSniffedBytes = 512;

bool Matches(std::string_view head, const Signature& signature) {
    if (head.size() < signature.pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < signature.pattern.size(); ++i) {
        const auto byte = static_cast<unsigned char>(head[i]);
        const auto mask = static_cast<unsigned char>(signature.mask[i]);
        if ((byte & mask) != static_cast<unsigned char>(signature.pattern[i])) {
            return false;
        }
    }
    return true;
}

bool IsBinaryDataByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x08 || byte == 0x0B || (byte >= 0x0E && byte <= 0x1A) ||
           (byte >= 0x1C && byte <= 0x1F);
}

}  // namespace

std::string SniffContentType(std::string_view head) {
    head = head.substr(0, std::min(head.size(), kSniffedBytes));
    for (const Signature& signature : kImageSignatures) {
        if (Matches(head, signature)) {
            return signature.type;
        }
    }
    if (std::any_of(head.begin(), head.end(), IsBinaryDataByte)) {
        return "application/octet-stream";
    }
    return "text/plain";
}

}  // namespace tx
