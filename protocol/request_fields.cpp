#include "protocol/request_fields.h"

#include <string_view>

#include "foundation/url_encode.h"

namespace tx {
namespace {

constexpr std::string_view kActionField = "action";

void AppendField(std::string& body, std::string_view name, std::string_view value) {
    if (!body.empty()) {
        body += '&';
    }
    body += name;
    body += '=';
    body += CURLEncode::UrlEncode(value);
}

}  // namespace

std::string SerializeRequestFields(const RequestFields& fields) {
    std::string body;
    const auto action = fields.find(std::string(kActionField));
    if (action != fields.end()) {
        AppendField(body, action->first, action->second);
    }
    for (const auto& [name, value] : fields) {
        if (name != kActionField) {
            AppendField(body, name, value);
        }
    }
    return body;
}

}  // namespace tx
