#include "protocol/s3_answer.h"

#include <algorithm>
#include <cctype>

namespace tx {
namespace {

// The text of the first `<name>` element of an S3 error document.
std::string ElementText(std::string_view document, std::string_view name) {
    const std::string open = std::string("<").append(name).append(">");
    const std::string close = std::string("</").append(name).append(">");
    const size_t start = document.find(open);
    if (start == std::string_view::npos) {
        return {};
    }
    const size_t end = document.find(close, start + open.size());
    if (end == std::string_view::npos) {
        return {};
    }
    return std::string(document.substr(start + open.size(), end - start - open.size()));
}

}  // namespace

std::optional<std::string> EtagOfHeaderLine(std::string_view line) {
    constexpr std::string_view kName = "etag:";
    if (line.size() <= kName.size()) {
        return std::nullopt;
    }
    std::string name(line.substr(0, kName.size()));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name != kName) {
        return std::nullopt;
    }
    const std::string_view value = line.substr(kName.size());
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = value.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t last = value.find_last_not_of(kBlanks);
    return std::string(value.substr(first, last - first + 1));
}

std::string S3RefusalText(long status, std::string_view answer) {
    std::string text = "HTTP " + std::to_string(status);
    if (status >= 300 && status < 400) {
        return text + ": the storage service redirected the request; redirects are not followed";
    }
    const std::string code = ElementText(answer, "Code");
    const std::string message = ElementText(answer, "Message");
    if (!code.empty()) {
        text += " " + code;
    }
    if (!message.empty()) {
        text += ": " + message;
    }
    return text;
}

}  // namespace tx
