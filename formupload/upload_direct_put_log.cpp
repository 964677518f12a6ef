#include "formupload/upload_direct_put_log.h"

namespace tx {

void UploadDirectPutLog::write(std::string_view message) {
    if (!on_) {
        return;
    }
    std::string line;
    line.reserve(kPrefix.size() + message.size() + 2);
    line.append(kPrefix).append(message).append("\r\n");
    // Logging never fails the upload.
    (void)files_.appendFile(path_, line, 0600);
}

}  // namespace tx
