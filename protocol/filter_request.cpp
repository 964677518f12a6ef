#include "protocol/filter_request.h"

#include "foundation/form_value.h"
#include "protocol/reply_fields.h"
#include "protocol/session_post.h"
#include "protocol/user_time_auth.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "GetFilter";
constexpr std::string_view kLogFunction = "[GetFilter]";
constexpr const char* kFailureText = "Cannot retrieve the filter list.";
constexpr const char* kSuccessText = "Filters retrieved successfully";

Result<std::string> FilterBody(const SessionValues& session) {
    const Result<UserTimeAuth> head = SignUserAndTime(session);
    if (!head) {
        return head.error();
    }
    return "action=getfilter&type=windows&userid=" + head->userId + "&mytime=" + head->myTime +
           "&auth=" + head->auth;
}

FilterRequestOutcome Failure() {
    return FilterRequestOutcome{std::nullopt, PageStatus{kFailureText, kStatusFailureColour}};
}

}  // namespace

FilterRequestOutcome GetFilter(const SessionServices& services, const RequestTarget& target) {
    const Result<std::string> body = FilterBody(services.session);
    const bool useWinInet = target.variation == HttpVariation::WinInet;
    const HttpResult result =
        body ? PostSessionBody(services, target.address, target.validateCertificate, useWinInet,
                               {std::string(kFunction), false}, *body)
             : HttpResult{};
    if (!result.ok) {
        services.log.main(kLogFunction, "Get filters unsuccessfully");
        return Failure();
    }
    if (FindField(result.reply, "statuscode") != "1") {
        return Failure();
    }
    services.log.main(kLogFunction, "Get filters successfully");
    FilterTexts filters{DecodeFormValue(FindField(result.reply, "screenfilter"), services.codec),
                        DecodeFormValue(FindField(result.reply, "appnamefilter"), services.codec)};
    return FilterRequestOutcome{std::move(filters), PageStatus{kSuccessText, kStatusSuccessColour}};
}

}  // namespace tx
