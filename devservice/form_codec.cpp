#include "devservice/form_codec.h"

#include <cstdint>

namespace tx::dev {
namespace {

constexpr std::string_view kUnsafe = "\"<>%\\^[]`+$,@:;/!#?=&-.()";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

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
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        } else if (c == ' ') {
            out += '+';
        } else {
            out += c;
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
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
        const int high = HexValue(text[i + 2]);
        const int low = HexValue(text[i + 3]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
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
