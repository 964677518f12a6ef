#include "ui/model/tray_tooltip.h"

#include "foundation/utf8_sequence.h"
#include "protocol/client_version.h"
#include "ui/model/text_cut.h"

namespace tx {
namespace {

// The first `maxChars` characters of UTF-8 `text`.
std::string FirstChars(std::string_view text, size_t maxChars) {
    size_t pos = 0;
    for (size_t chars = 0; chars < maxChars && pos < text.size(); ++chars) {
        pos += DecodeUtf8At(text, pos).length;
    }
    return std::string(text.substr(0, pos));
}

}  // namespace

std::string TrayTooltip(std::string_view productName, std::string_view userName, bool suspended) {
    std::string tip = std::string(productName) + " V" + kClientVersion;
    tip += "\r\nUser: " + CutWithEllipsis(userName, kTrayTooltipUserChars);
    tip += suspended ? "\r\nStatus: suspended" : "\r\nStatus: active";
    return FirstChars(tip, kTrayTooltipMaxChars);
}

}  // namespace tx
