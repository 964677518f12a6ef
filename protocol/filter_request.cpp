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

Error ShowFailure(FilterPageView& page) {
    page.showStatus(kFailureText, kStatusFailureColour);
    page.setControlsEnabled(true);
    return Error{kFailureText, 0};
}

}  // namespace

Result<FilterTexts> GetFilter(const SessionServices& services, const RequestTarget& target,
                              FilterPageView& page) {
    page.clearStatus();
    page.setControlsEnabled(false);
    const Result<std::string> body = FilterBody(services.session);
    const bool useWinInet = target.variation == HttpVariation::WinInet;
    const HttpResult result =
        body ? PostSessionBody(services, target.address, target.validateCertificate, useWinInet,
                               {std::string(kFunction), false}, *body)
             : HttpResult{};
    if (!result.ok) {
        services.log.main(kLogFunction, "Get filters unsuccessfully");
        return ShowFailure(page);
    }
    if (FindField(result.reply, "statuscode") != "1") {
        return ShowFailure(page);
    }
    services.log.main(kLogFunction, "Get filters successfully");
    FilterTexts filters{DecodeFormValue(FindField(result.reply, "screenfilter"), services.codec),
                        DecodeFormValue(FindField(result.reply, "appnamefilter"), services.codec)};
    page.setControlsEnabled(true);
    page.refillFilterLists(filters);
    page.showStatus(kSuccessText, kStatusSuccessColour);
    return filters;
}

}  // namespace tx
