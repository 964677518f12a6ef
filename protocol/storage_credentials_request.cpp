#include "protocol/storage_credentials_request.h"

#include "foundation/url_encode.h"
#include "protocol/client_version.h"
#include "protocol/storage_key_style.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "doRefreshSSSC";

RequestFields CredentialsRequest(const std::string& userId, const std::string& myTime) {
    // The build text is encoded here and once more by the serialiser, as the service expects.
    return RequestFields{{"action", "getsssc"},
                         {"userid", userId},
                         {"version", kClientVersion},
                         {"build", CURLEncode::UrlEncode(kClientBuild)},
                         {"mytime", myTime}};
}

// The key itself never reaches a log; the line keeps its shape with the key parts hidden.
std::string UpdatedLine(const StorageCredentials& credentials) {
    return "Updated: [***-*** " + credentials.bucketNames[0] + " " + credentials.bucketNames[1] +
           " " + credentials.bucketNames[2] + "]";
}

}  // namespace

bool doRefreshSSSC(const SessionServices& services, const RequestTarget& target,
                   StorageCredentials& credentials) {
    const std::string userId = services.session.userId();
    const std::string myTime = services.session.MyTime();
    const RequestSender sender(services.transports, services.session, services.codec, services.log);
    int httpStatus = 0;
    ReplyFieldMap reply;
    if (!sender.doGenericRequestToServer(target.address, target.variation == HttpVariation::WinInet,
                                         target.validateCertificate, httpStatus,
                                         CredentialsRequest(userId, myTime), reply,
                                         "action=getsssc&userid=" + userId + "&mytime=" + myTime)) {
        return false;
    }
    const std::string bucketKey = MapField(reply, "bucketKey");
    if (bucketKey.empty()) {
        services.log.trace(kFunction, "Received empty data");
        return false;
    }
    credentials.key = DecodeStorageKey(MapField(reply, "style"), bucketKey, userId, myTime);
    credentials.bucketNames = {MapField(reply, "bucketName0"), MapField(reply, "bucketName1"),
                               MapField(reply, "bucketName2")};
    services.log.debugTrace(kFunction, UpdatedLine(credentials));
    return true;
}

}  // namespace tx
