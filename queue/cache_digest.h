#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text_codec.h"

namespace tx {

// The element texts a screen record is sealed over, exactly as written into the record.
struct RecordSignatureValues {
    std::string userId;
    std::string projectId;
    std::string activityId;
    std::string logTime;
    std::string myTime;
    std::string fileCrc32;
};

// "userid=%s&projectid=%s&activityid=%s&logtime=%s&mytime=%s&crc32=%s".
std::string RecordSignatureText(const RecordSignatureValues& values);

// The element texts an upload request is sealed over, exactly as written (or read with their
// defaults).
struct UploadSignatureValues {
    std::string screenRecordId;
    std::string userId;
    std::string projectId;
    std::string logTime;
    std::string fileCrc32;
    std::string serverSignature;
};

// "screenrecordid=%s&userid=%s&projectid=%s&logtime=%s&crc32=%s&serversig=%s".
std::string UploadSignatureText(const UploadSignatureValues& values);

// The keyed digest of `text` under the deployment's cache key, both narrowed with `codec`:
// 40 lower-case hexadecimal digits. Seals request files (the cache digest) and the activity
// history of a screen record (the activity digest).
Result<std::string> CacheDigest(std::string_view text, std::string_view cacheKey,
                                const TextCodec& codec);

}  // namespace tx
