#include "protocol/signing_texts.h"

namespace tx {
namespace {

constexpr std::string_view kAuthField = "&auth=";

}  // namespace

std::string UserAndTimeSigningText(std::string_view userId, std::string_view myTime) {
    std::string text = "userid=";
    text += userId;
    text += "&mytime=";
    text += myTime;
    return text;
}

std::string UserTimeAndIntegrationSigningText(std::string_view userId, std::string_view myTime,
                                              std::string_view integrationType) {
    std::string text = UserAndTimeSigningText(userId, myTime);
    text += "&integration_type=";
    text += integrationType;
    return text;
}

std::string BodySectionSigningText(std::string_view body) {
    const size_t start = body.find("userid=");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view section = body.substr(start);
    return std::string(section.substr(0, section.find(kAuthField)));
}

std::string WholeBodySigningText(std::string_view body) {
    return std::string(body.substr(0, body.find(kAuthField)));
}

std::string SigningTextFor(const SigningTextSource& source, std::string_view userId,
                           std::string_view body) {
    switch (source.kind) {
        case SigningTextKind::UserAndTime:
            return UserAndTimeSigningText(userId, source.myTime);
        case SigningTextKind::UserTimeAndIntegration:
            return UserTimeAndIntegrationSigningText(userId, source.myTime, source.integrationType);
        case SigningTextKind::BodySection:
            return BodySectionSigningText(body);
        case SigningTextKind::WholeBody:
            return WholeBodySigningText(body);
        case SigningTextKind::FixedText:
            return source.fixedText;
    }
    return {};
}

}  // namespace tx
