#include "protocol/integration_request.h"

#include "foundation/form_value.h"
#include "protocol/reply_fields.h"
#include "protocol/session_post.h"
#include "protocol/user_time_auth.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "GetIngrationInfo";
constexpr std::string_view kLogFunction = "[GetIngrationInfo]";
constexpr const char* kHttpErrorText = "Cannot retrieve the integration information.(HTTP Error)";
constexpr const char* kRefusedText = "Cannot retrieve the integration information.";
constexpr const char* kSuccessText = "Integration information retrieved successfully";

Result<std::string> IntegrationBody(const SessionValues& session,
                                    const std::string& integrationType) {
    const Result<UserTimeAuth> head = SignUserTimeAndIntegration(session, integrationType);
    if (!head) {
        return head.error();
    }
    return "action=getintegration&userid=" + head->userId + "&mytime=" + head->myTime +
           "&integration_type=" + integrationType + "&auth=" + head->auth;
}

IntegrationInformation InformationOf(std::string_view reply, const TextCodec& codec) {
    return IntegrationInformation{
        DecodeFormValue(FindField(reply, "url"), codec),
        DecodeFormValue(FindField(reply, "username"), codec),
        DecodeFormValue(FindField(reply, "password"), codec),
        DecodeFormValue(FindField(reply, "token"), codec),
    };
}

// A request that got no reply: the controls are enabled again.
IntegrationRequestOutcome HttpFailure() {
    return IntegrationRequestOutcome{std::nullopt, PageStatus{kHttpErrorText, kStatusFailureColour},
                                     true};
}

// The label text of a reply whose `statuscode` is not 1.
std::string RefusedText(std::string_view reply) {
    const std::string reason = FindField(reply, "reason");
    return reason.empty() ? kRefusedText : std::string(kRefusedText) + "(Reason: " + reason + ")";
}

}  // namespace

IntegrationRequestOutcome GetIntegrationInfo(const SessionServices& services,
                                             const RequestTarget& target,
                                             const std::string& integrationType) {
    const Result<std::string> body = IntegrationBody(services.session, integrationType);
    if (!body) {
        services.log.main(kLogFunction, "Get integration information unsuccessfully");
        return HttpFailure();
    }
    const bool useWinInet = target.variation == HttpVariation::WinInet;
    const HttpResult result = PostSessionBody(services, target.address, target.validateCertificate,
                                              useWinInet, {std::string(kFunction), false}, *body);
    if (!result.ok) {
        services.log.main(kLogFunction, useWinInet ? "Get Integration Info unsuccessfully"
                                                   : "Get integration information unsuccessfully");
        return HttpFailure();
    }
    if (FindField(result.reply, "statuscode") != "1") {
        // The controls stay disabled: there is nothing on the page to work with.
        return IntegrationRequestOutcome{
            std::nullopt, PageStatus{RefusedText(result.reply), kStatusFailureColour}, false};
    }
    services.log.main(kLogFunction, "Get integration information successfully");
    return IntegrationRequestOutcome{InformationOf(result.reply, services.codec),
                                     PageStatus{kSuccessText, kStatusSuccessColour}, true};
}

}  // namespace tx
