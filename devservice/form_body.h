#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tx::dev {

// A received form body: the text as it came (digests are computed over it) and its pairs.
class FormBody {
  public:
    explicit FormBody(std::string raw);

    const std::string& raw() const { return raw_; }
    bool has(std::string_view name) const;
    // The first value of `name` as sent (still percent-encoded); empty when absent.
    std::string rawValue(std::string_view name) const;
    // The first value of `name`, form-decoded; empty when absent.
    std::string value(std::string_view name) const;

  private:
    std::string raw_;
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace tx::dev
