// The upload worker file: whatever the client writes from reply values must read back the same
// in the worker (values are escaped), and a damaged file must be refused, not misread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "queue/helper_command_lines.h"
#include "queue/upload_worker_file.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/upwatch/upload_job.h"

namespace {

void CheckRoundTrip(tx::fuzz::FuzzInput& input) {
    tx::UploadData upload;
    for (std::string* field : {&upload.projectid, &upload.logtime, &upload.screenrecordid,
                               &upload.serversig, &upload.filecrc32}) {
        *field = input.next();
    }
    tx::UploadWorkerFileValues values;
    values.userId = input.next();
    values.uploadUrl = input.next();
    upload.userid = values.userId;
    upload.fileid = upload.screenrecordid;
    std::string why;
    if (!tx::UploadValuesArePlain(upload, values.userId, why)) {
        return;  // never written: the client refuses such values first
    }
    const std::optional<tx::upwatch::UploadJob> job =
        tx::upwatch::ReadUploadJob(tx::UploadWorkerFileText(upload, values));
    if (!job || job->userId != values.userId || job->upload.projectid != upload.projectid ||
        job->upload.logtime != upload.logtime || job->upload.serversig != upload.serversig ||
        job->upload.screenrecordid != upload.screenrecordid ||
        job->upload.filecrc32 != upload.filecrc32) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<tx::upwatch::UploadJob> job = tx::upwatch::ReadUploadJob(text);
    if (job) {
        (void)tx::upwatch::HelperCommandOf(*job, "/opt/tembrix", 1700000000);
    }
    tx::fuzz::FuzzInput input(data, size);
    CheckRoundTrip(input);
    return 0;
}
