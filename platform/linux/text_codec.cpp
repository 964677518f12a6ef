#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tx {
namespace {

// One iconv conversion descriptor, closed with its owner.
class IconvHandle {
  public:
    IconvHandle(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvHandle() {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

std::string_view UpToZero(std::string_view text) {
    const auto zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Length of the UTF-8 sequence that starts with `lead`, 1 for a byte that cannot start one.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    if (lead >= 0xC2) {
        return 2;
    }
    return 1;
}

// Converts `input` with a fresh state; an input sequence that cannot be converted is replaced
// by `replacement` and skipped (a whole UTF-8 character when `fromUtf8`, else one byte).
std::string Convert(const std::string& to, const std::string& from, std::string_view input,
                    bool fromUtf8, std::string_view replacement) {
    IconvHandle cd(to, from);
    std::string out;
    if (!cd.valid()) {
        return out;
    }
    char buffer[256];
    auto* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: an unmappable or broken sequence.
        size_t skip = fromUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        skip = std::min(skip, inLeft);
        out.append(replacement);
        in += skip;
        inLeft -= skip;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

class IconvTextCodec final : public TextCodec {
  public:
    explicit IconvTextCodec(std::string codePage) : codePage_(std::move(codePage)) {}

    std::string narrow(std::string_view utf8) const override {
        return Convert(codePage_, "UTF-8", UpToZero(utf8), true, "?");
    }
    std::string widen(std::string_view narrowText) const override {
        return Convert("UTF-8", codePage_, UpToZero(narrowText), false, "\xEF\xBF\xBD");
    }

  private:
    std::string codePage_;
};

}  // namespace

Result<std::unique_ptr<TextCodec>> MakeTextCodec(const std::string& codePage) {
    IconvHandle probe(codePage, "UTF-8");
    if (!probe.valid()) {
        return Result<std::unique_ptr<TextCodec>>::fail("Unknown code page: " + codePage);
    }
    return std::unique_ptr<TextCodec>(std::make_unique<IconvTextCodec>(codePage));
}

}  // namespace tx
