#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx {

// Converts between the program's UTF-8 text and a single-byte code page ("narrow" text).
class TextCodec {
  public:
    virtual ~TextCodec() = default;
    // UTF-8 to the code page; a character without a mapping becomes "?". Stops at a zero.
    virtual std::string narrow(std::string_view utf8) const = 0;
    // The code page to UTF-8. Stops at a zero.
    virtual std::string widen(std::string_view narrow) const = 0;
};

inline constexpr const char* kDefaultCodePage = "WINDOWS-1252";

// An iconv codec for `codePage`; fails when iconv does not know it.
Result<std::unique_ptr<TextCodec>> MakeTextCodec(const std::string& codePage = kDefaultCodePage);

}  // namespace tx
