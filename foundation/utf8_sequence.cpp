#include "foundation/utf8_sequence.h"

#include <optional>

namespace tx {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

unsigned char ByteAt(std::string_view text, size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

// What a lead byte promises: the number of continuation bytes, the payload bits of the lead,
// and the allowed range of the first continuation byte (which rules out overlong forms,
// surrogates and values above U+10FFFF).
struct LeadByte {
    size_t continuations = 0;
    char32_t bits = 0;
    unsigned char firstLow = 0x80;
    unsigned char firstHigh = 0xBF;
};

std::optional<LeadByte> ReadLead(unsigned char first) {
    LeadByte lead;
    if (first >= 0xC2 && first <= 0xDF) {
        lead.continuations = 1;
        lead.bits = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        lead.continuations = 2;
        lead.bits = first & 0x0F;
        lead.firstLow = first == 0xE0 ? 0xA0 : 0x80;
        lead.firstHigh = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        lead.continuations = 3;
        lead.bits = first & 0x07;
        lead.firstLow = first == 0xF0 ? 0x90 : 0x80;
        lead.firstHigh = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    return lead;
}

}  // namespace

Utf8Char DecodeUtf8At(std::string_view text, size_t pos) {
    const unsigned char first = ByteAt(text, pos);
    if (first < 0x80) {
        return {first, 1, true};
    }
    const std::optional<LeadByte> lead = ReadLead(first);
    if (!lead) {
        return {0, 1, false};
    }
    char32_t codePoint = lead->bits;
    unsigned char low = lead->firstLow;
    unsigned char high = lead->firstHigh;
    for (size_t i = 1; i <= lead->continuations; ++i) {
        if (pos + i >= text.size()) {
            return {0, i, false};
        }
        const unsigned char next = ByteAt(text, pos + i);
        if (next < low || next > high) {
            return {0, i, false};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, lead->continuations + 1, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto put = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

std::string ToValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        const Utf8Char next = DecodeUtf8At(bytes, pos);
        if (next.valid) {
            out.append(bytes.substr(pos, next.length));
        } else {
            AppendUtf8(out, kReplacementCharacter);
        }
        pos += next.length;
    }
    return out;
}

}  // namespace tx
