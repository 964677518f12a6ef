#include "devservice/form_codec.h"

#include <cstdint>

#include "foundation/hex.h"

namespace tx::dev {
namespace {

constexpr std::string_view kUnsafe = "\"<>%\\^[]`+$,@:;/!#?=&-.()";

bool NeedsEscape(unsigned char byte) {
    return byte < 32 || byte > 122 ||
           kUnsafe.find(static_cast<char>(byte)) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, char from, std::string_view to) {
    std::string out;
    for (char c : text) {
        if (c == from) {
            out += to;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string UrlEncodeBytes(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            AppendHexByte(out, byte, HexCase::Upper);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += c;
        }
    }
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::optional<uint8_t> escaped = text[i] == '%' && i + 2 < text.size()
                                                   ? HexPairValue(text[i + 1], text[i + 2])
                                                   : std::nullopt;
        if (escaped) {
            out += static_cast<char>(*escaped);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FormDecode(std::string_view text) {
    return PercentDecode(ReplaceAll(text, '+', " "));
}

std::optional<std::string> DecodeByteList(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        if (text[i] != '0' || (text[i + 1] != 'x' && text[i + 1] != 'X')) {
            return std::nullopt;
        }
        const std::optional<uint8_t> byte = HexPairValue(text[i + 2], text[i + 3]);
        if (!byte) {
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    if (!out.empty() && out.back() == '\0') {
        out.pop_back();
    }
    return out;
}

std::string EncodeListField(std::string_view text) {
    const std::string semi = ReplaceAll(text, ';', "[semi]");
    return UrlEncodeBytes(ReplaceAll(semi, ':', "[colon]"));
}

}  // namespace tx::dev
