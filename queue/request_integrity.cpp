#include "queue/request_integrity.h"

#include "queue/cache_digest.h"

namespace tx {

std::string SignatureTextOf(const StoredRequest& request) {
    if (request.action == kAddScreenRecord) {
        return RecordSignatureText({request.userId, request.projectId, request.activityId,
                                    request.logTime, request.myTime, request.fileCrc32});
    }
    if (request.action == kUploadScreen || request.action == kUploadScreenAux) {
        return UploadSignatureText({request.screenRecordId, request.userId, request.projectId,
                                    request.logTime, request.fileCrc32, request.serverSignature});
    }
    return {};
}

bool RequestIsIntact(const StoredRequest& request, std::string_view cacheKey,
                     const TextCodec& codec) {
    const std::string text = SignatureTextOf(request);
    if (text.empty()) {
        return false;
    }
    const Result<std::string> digest = CacheDigest(text, cacheKey, codec);
    return digest && *digest == request.cacheDigest;
}

}  // namespace tx
