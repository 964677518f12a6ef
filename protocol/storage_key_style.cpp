#include "protocol/storage_key_style.h"

#include <algorithm>
#include <utility>

#include "foundation/base64.h"

namespace tx {
namespace {

std::string ReversedAndPairSwapped(std::string_view value) {
    constexpr size_t kDropped = 3;
    constexpr size_t kShortest = 2;
    if (value.size() <= kShortest) {
        return {};
    }
    std::string rest(value.substr(std::min(kDropped, value.size())));
    std::reverse(rest.begin(), rest.end());
    for (size_t i = 0; i + 1 < rest.size(); i += 2) {
        std::swap(rest[i], rest[i + 1]);
    }
    return rest;
}

std::string XoredBase64(std::string_view value, std::string_view key) {
    std::string bytes = Base64Decode(value);
    if (key.empty()) {
        return bytes;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

}  // namespace

std::string DecodeStorageKey(std::string_view style, std::string_view bucketKey,
                             std::string_view userId, std::string_view myTime) {
    if (style == "1") {
        return ReversedAndPairSwapped(bucketKey);
    }
    if (style == "2") {
        return XoredBase64(bucketKey, myTime);
    }
    if (style == "3") {
        return XoredBase64(bucketKey, std::string(userId) + std::string(myTime));
    }
    return std::string(bucketKey);
}

}  // namespace tx
