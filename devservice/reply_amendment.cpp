#include "devservice/reply_amendment.h"

#include <algorithm>
#include <array>

#include "devservice/form_codec.h"
#include "devservice/narrow_text.h"

namespace tx::dev {
namespace {

// The fields a fault may set, in the order they are added to a reply, and whether the client
// URL-decodes them (the service then encodes them) or reads them as they stand.
struct SettableField {
    const char* name;
    bool encoded;
};
constexpr std::array<SettableField, 6> kSettableFields = {{
    {"exception_code", false},
    {"exception_message", true},
    {"need_refresh_tasks", false},
    {"sysmessage_title", true},
    {"sysmessage_body", true},
    {"sysmessage_shutdown", false},
}};

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string NameOf(const std::string& piece) {
    return piece.substr(0, piece.find('='));
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) {
            text += ',';
        }
        text += name;
    }
    return text;
}

}  // namespace

std::string ReplyAmendment::applyTo(std::string_view reply) const {
    std::vector<bool> placed(set.size(), false);
    std::string amended;
    for (const std::string& piece : SplitAt(reply, '&')) {
        const std::string name = NameOf(piece);
        if (std::find(omitted.begin(), omitted.end(), name) != omitted.end()) {
            continue;
        }
        std::string kept = piece;
        for (size_t i = 0; i < set.size(); ++i) {
            if (set[i].first == name) {
                kept = name + "=" + set[i].second;
                placed[i] = true;
            }
        }
        if (!amended.empty()) {
            amended += '&';
        }
        amended += kept;
    }
    for (size_t i = 0; i < set.size(); ++i) {
        if (!placed[i]) {
            amended += "&" + set[i].first + "=" + set[i].second;
        }
    }
    return amended;
}

std::string ReplyAmendment::describe() const {
    std::vector<std::string> names;
    for (const auto& field : set) {
        names.push_back(field.first);
    }
    std::string text;
    if (!names.empty()) {
        text += "set=" + JoinNames(names) + " ";
    }
    if (!omitted.empty()) {
        text += "omit=" + JoinNames(omitted) + " ";
    }
    return text;
}

Result<ReplyAmendment> ParseReplyAmendment(const FormBody& fields) {
    ReplyAmendment amendment;
    for (const SettableField& field : kSettableFields) {
        if (!fields.has(field.name)) {
            continue;
        }
        const std::string value = fields.value(field.name);
        if (!field.encoded && value.find_first_of("&\r\n") != std::string::npos) {
            return Result<ReplyAmendment>::fail(std::string(field.name) +
                                                " may not hold &, CR or LF");
        }
        amendment.set.emplace_back(field.name,
                                   field.encoded ? UrlEncodeBytes(NarrowText(value)) : value);
    }
    for (const std::string& piece : SplitAt(fields.value("omit"), ',')) {
        const size_t first = piece.find_first_not_of(' ');
        if (first != std::string::npos) {
            amendment.omitted.push_back(
                piece.substr(first, piece.find_last_not_of(' ') + 1 - first));
        }
    }
    return amendment;
}

bool IsAcceptedReply(std::string_view reply) {
    return FormBody(std::string(reply)).value("statuscode") == "1";
}

}  // namespace tx::dev
