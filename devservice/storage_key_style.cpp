#include "devservice/storage_key_style.h"

#include <algorithm>
#include <vector>

#include "devservice/digests.h"

namespace tx::dev {
namespace {

std::string SwapNeighbours(std::string text) {
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        std::swap(text[i], text[i + 1]);
    }
    return text;
}

std::string XorWith(std::string_view text, std::string_view key) {
    std::string out(text);
    if (key.empty()) {
        return out;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    }
    return out;
}

}  // namespace

std::string EncodeStorageKey(std::string_view style, std::string_view plainKey,
                             std::string_view userId, std::string_view myTime) {
    if (style == "1") {
        std::string swapped = SwapNeighbours(std::string(plainKey));
        std::reverse(swapped.begin(), swapped.end());
        return "txk" + swapped;
    }
    if (style == "2") {
        return Base64Text(XorWith(plainKey, myTime));
    }
    if (style == "3") {
        return Base64Text(XorWith(plainKey, std::string(userId) + std::string(myTime)));
    }
    return std::string(plainKey);
}

}  // namespace tx::dev
