#include "devservice/request_signing.h"

#include <array>

#include "devservice/digests.h"

namespace tx::dev {
namespace {

constexpr std::array kUserAndTime = {"ping", "logout", "getfilter", "getstats"};
constexpr std::array kBodySection = {"getproject", "getactivity", "createactivity"};

template <size_t N>
bool OneOf(std::string_view action, const std::array<const char*, N>& names) {
    for (const char* name : names) {
        if (action == name) {
            return true;
        }
    }
    return false;
}

std::string BeforeAuth(std::string_view body) {
    const size_t auth = body.find("&auth=");
    return std::string(body.substr(0, auth));
}

}  // namespace

std::optional<std::string> SigningTextFor(std::string_view action, const FormBody& body) {
    const std::string userTime =
        "userid=" + body.rawValue("userid") + "&mytime=" + body.rawValue("mytime");
    if (OneOf(action, kUserAndTime)) {
        return userTime;
    }
    if (action == "getintegration") {
        return userTime + "&integration_type=" + body.rawValue("integration_type");
    }
    if (OneOf(action, kBodySection)) {
        const size_t start = body.raw().find("userid=");
        if (start == std::string::npos) {
            return std::nullopt;
        }
        return BeforeAuth(std::string_view(body.raw()).substr(start));
    }
    if (action == "report_network") {
        return BeforeAuth(body.raw());
    }
    if (action == "getputurls") {
        return "action=getputurls&userid=" + body.value("userid") +
               "&screenrecordid=" + body.value("screenrecordid");
    }
    if (action == "addscreenrecord") {
        std::string text;
        for (const char* name : {"userid", "projectid", "activityid", "logtime", "mytime", "crc32",
                                 "iscached", "iscacheok"}) {
            text += std::string(text.empty() ? "" : "&") + name + "=" + body.rawValue(name);
        }
        return text;
    }
    if (action == "getsssc") {
        return "action=getsssc&userid=" + body.value("userid") + "&mytime=" + body.value("mytime");
    }
    return std::nullopt;
}

bool CarriesMyTime(std::string_view action) {
    return action != "report_network";
}

bool AuthMatches(std::string_view auth, std::string_view text, std::string_view signingKey) {
    const std::string expected = HmacSha1Hex(text, signingKey.substr(0, 40));
    return DigestsEqual(auth, expected);
}

}  // namespace tx::dev
