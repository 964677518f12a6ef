// The helper command lines built from reply values (ids, signatures, log times, addresses) and
// the check that refuses values unfit for a command line or a file name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "queue/helper_command_lines.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    tx::UploadData upload;
    for (std::string* field :
         {&upload.userid, &upload.projectid, &upload.logtime, &upload.mytime,
          &upload.screenrecordid, &upload.fileid, &upload.serversig, &upload.filecrc32,
          &upload.puturl_1, &upload.puturl_2, &upload.puturl_3}) {
        *field = input.next();
    }
    const std::string userId = input.next();
    const std::string address = input.next();
    tx::StorageCredentials credentials{input.next(), {input.next(), input.next(), input.next()}};
    const tx::HelperContext context{"/opt/tembrix",   "/tmp/images", "/tmp/data",
                                    "/tmp/trace.log", true,          true};
    const tx::SlotImagePaths images{"/tmp/images/screen.jpg", "/tmp/images/thumb.jpg", ""};
    std::string why;
    (void)tx::UploadValuesArePlain(upload, userId, why);
    (void)tx::FormputCommand(context, upload, userId, address, images, 1700000000);
    (void)tx::UrlputCommand(context, upload, images);
    (void)tx::StorageHelperCommand(context, "bucketput", upload, userId, credentials, "-");
    (void)tx::UploadStatusFilePath(context.imageFolder, upload.logtime);
    return 0;
}
