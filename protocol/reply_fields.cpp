#include "protocol/reply_fields.h"

#include "foundation/ascii_text.h"

namespace tx {
namespace {

// `rest` (the text after "name=") up to the value's end.
std::string_view ValueOf(std::string_view rest) {
    for (const char end : {'&', '\r', '\n'}) {
        const size_t pos = rest.find(end);
        if (pos != std::string_view::npos) {
            return rest.substr(0, pos);
        }
    }
    return rest;
}

bool StartsField(std::string_view reply, size_t pos) {
    if (pos == 0) {
        return true;
    }
    const char before = reply[pos - 1];
    return before == '&' || before == '\r' || before == '\n';
}

}  // namespace

std::optional<std::string> LookUpField(std::string_view reply, std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    const std::string key = std::string(name) + "=";
    for (size_t pos = reply.find(key); pos != std::string_view::npos;
         pos = reply.find(key, pos + 1)) {
        if (StartsField(reply, pos)) {
            return std::string(ValueOf(reply.substr(pos + key.size())));
        }
    }
    return std::nullopt;
}

std::string FindField(std::string_view reply, std::string_view name) {
    return LookUpField(reply, name).value_or(std::string());
}

ReplyFieldMap ParseFields(std::string_view reply) {
    ReplyFieldMap fields;
    std::string_view rest = Trim(reply);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const size_t eq = piece.find('=');
        const std::string_view name = piece.substr(0, eq);
        if (name.empty()) {
            continue;
        }
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        fields.insert_or_assign(std::string(name), std::string(value));
    }
    return fields;
}

std::string MapField(const ReplyFieldMap& fields, std::string_view name) {
    const auto found = fields.find(std::string(name));
    return found == fields.end() ? std::string() : std::string(ValueOf(found->second));
}

}  // namespace tx
