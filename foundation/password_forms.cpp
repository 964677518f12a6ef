#include "foundation/password_forms.h"

#include <array>
#include <cstdint>

#include "foundation/utf8_sequence.h"

namespace tx {
namespace {

constexpr uint16_t kLegacyInitialKey = 0x5A3C;
constexpr uint16_t kLegacyMultiplier = 52845;
constexpr uint16_t kLegacyAddend = 22719;

constexpr std::array<int, 4> kShiftCycle = {1, 3, 2, 4};
constexpr size_t kFrontFrame = 3;
constexpr size_t kBackFrame = 5;

// The sequence wraps at 16 bits: the arithmetic is unsigned so that it wraps instead of
// overflowing (the sum times the multiplier exceeds the range of int).
uint16_t NextLegacyKey(uint16_t key, uint8_t output) {
    const uint32_t sum = uint32_t{output} + uint32_t{key};
    return static_cast<uint16_t>(sum * kLegacyMultiplier + kLegacyAddend);
}

int ShiftAt(size_t position) {
    return kShiftCycle[position % kShiftCycle.size()];
}

// The low 8 bits of each character of UTF-8 text.
std::string LowBytes(std::string_view utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Char c = DecodeUtf8At(utf8, i);
        bytes.push_back(static_cast<char>(
            (c.valid ? c.codePoint : static_cast<unsigned char>(utf8[i])) & 0xFF));
        i += c.length;
    }
    return bytes;
}

// Each byte as the character of that value.
std::string BytesAsText(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        AppendUtf8(text, static_cast<unsigned char>(c));
    }
    return text;
}

}  // namespace

std::string EncodeLegacyPassword(std::string_view password) {
    std::string stored;
    uint16_t key = kLegacyInitialKey;
    for (char c : LowBytes(password)) {
        const auto output = static_cast<uint8_t>(static_cast<uint8_t>(c) ^ (key >> 8));
        key = NextLegacyKey(key, output);
        stored.push_back(static_cast<char>('A' + output / 26));
        stored.push_back(static_cast<char>('A' + output % 26));
    }
    return stored;
}

std::string DecodeLegacyPassword(std::string_view stored) {
    std::string bytes;
    uint16_t key = kLegacyInitialKey;
    for (size_t i = 0; i + 1 < stored.size(); i += 2) {
        const int value = (stored[i] - 'A') * 26 + (stored[i + 1] - 'A');
        const auto output = static_cast<uint8_t>(value);
        bytes.push_back(static_cast<char>(output ^ (key >> 8)));
        key = NextLegacyKey(key, output);
    }
    return BytesAsText(bytes);
}

std::string EncodeCurrentPassword(std::string_view password, const std::function<char()>& filler) {
    std::string stored;
    for (size_t i = 0; i < kFrontFrame; ++i) {
        stored.push_back(filler());
    }
    const std::string bytes = LowBytes(password);
    for (size_t position = 0; position < bytes.size(); ++position) {
        const int shift = ShiftAt(position);
        for (int i = 0; i < shift; ++i) {
            stored.push_back(filler());
        }
        stored.push_back(static_cast<char>((static_cast<uint8_t>(bytes[position]) + shift) & 0xFF));
    }
    for (size_t i = 0; i < kBackFrame; ++i) {
        stored.push_back(filler());
    }
    return BytesAsText(stored);
}

std::string DecodeCurrentPassword(std::string_view stored) {
    const std::string bytes = LowBytes(stored);
    if (bytes.size() < kFrontFrame + kBackFrame) {
        return {};
    }
    const std::string_view body =
        std::string_view(bytes).substr(kFrontFrame, bytes.size() - kFrontFrame - kBackFrame);
    std::string password;
    size_t at = 0;
    for (size_t position = 0;; ++position) {
        const int shift = ShiftAt(position);
        at += static_cast<size_t>(shift);
        if (at >= body.size()) {
            break;
        }
        password.push_back(static_cast<char>((static_cast<uint8_t>(body[at]) - shift) & 0xFF));
        ++at;
    }
    return BytesAsText(password);
}

}  // namespace tx
