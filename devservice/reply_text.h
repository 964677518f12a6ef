#pragma once

#include <string>
#include <string_view>

#include "devservice/seed_data.h"

namespace tx::dev {

// A reply as the client reads it: name=value items joined with "&", `statuscode` first.
class ReplyText {
  public:
    explicit ReplyText(std::string_view statusCode);

    ReplyText& add(std::string_view name, std::string_view value);
    ReplyText& add(const ReplyFields& fields);
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// A refusal: the status code and the reason that refines it.
std::string Refusal(std::string_view statusCode, std::string_view reason);

}  // namespace tx::dev
