#include "devservice/form_body.h"

#include "devservice/form_codec.h"

namespace tx::dev {

FormBody::FormBody(std::string raw) : raw_(std::move(raw)) {
    size_t start = 0;
    while (start <= raw_.size()) {
        size_t end = raw_.find('&', start);
        if (end == std::string::npos) {
            end = raw_.size();
        }
        const std::string_view piece(raw_.data() + start, end - start);
        if (!piece.empty()) {
            const size_t equals = piece.find('=');
            if (equals == std::string_view::npos) {
                pairs_.emplace_back(std::string(piece), std::string());
            } else {
                pairs_.emplace_back(std::string(piece.substr(0, equals)),
                                    std::string(piece.substr(equals + 1)));
            }
        }
        start = end + 1;
    }
}

bool FormBody::has(std::string_view name) const {
    for (const auto& [key, text] : pairs_) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

std::string FormBody::rawValue(std::string_view name) const {
    for (const auto& [key, text] : pairs_) {
        if (key == name) {
            return text;
        }
    }
    return {};
}

std::string FormBody::value(std::string_view name) const {
    return FormDecode(rawValue(name));
}

}  // namespace tx::dev
