#include "devservice/reply_text.h"

namespace tx::dev {

ReplyText::ReplyText(std::string_view statusCode) : text_("statuscode=") {
    text_ += statusCode;
}

ReplyText& ReplyText::add(std::string_view name, std::string_view value) {
    text_ += '&';
    text_ += name;
    text_ += '=';
    text_ += value;
    return *this;
}

ReplyText& ReplyText::add(const ReplyFields& fields) {
    for (const auto& [name, value] : fields) {
        add(name, value);
    }
    return *this;
}

std::string Refusal(std::string_view statusCode, std::string_view reason) {
    return ReplyText(statusCode).add("reason", reason).text();
}

}  // namespace tx::dev
