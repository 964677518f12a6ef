// The cache sender's passes over a request cache on disk, answered with made-up replies to its
// `addscreenrecord` and `getputurls` posts. The input's values (separated by NUL bytes) are:
//   "record <log time>"   a sealed screen record of user 12 with its screenshot, as the client
//                         stores it
//   "req_<name> <text>"   a file of the request cache with any text
//   anything else         the next reply to a post, in the order the posts are made
// Two passes run; once the replies are used up a post gets no reply.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/decimal_number.h"
#include "protocol/project_list.h"
#include "queue/cache_sender.h"
#include "queue/request_file_names.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/support_expectations.h"
#include "tests/support/cache_sender_doubles.h"
#include "tests/support/client_session.h"
#include "tests/support/files.h"
#include "tests/support/request_files.h"

namespace {

namespace fs = std::filesystem;

class SenderFuzz : public tx::test::ClientSession<>, protected tx::test::CacheSenderDoubles {
  public:
    SenderFuzz() : CacheSenderDoubles(folder_.path(), log_) {
        setLoggedIn();
        fs::create_directories(cacheFolder_);
        fs::create_directories(imageFolder_);
        senderSession_.userId = tx::test::kSessionUserId;
        senderSession_.target = {tx::test::kDispatcher, true, tx::HttpVariation::WinInet};
        state_.replaceList(tx::ParseProjectList("34:native:Web Site:", "", *codec_));
        addresses_.set({"https://up0/upload"}, "https://up0/upload");
    }

    void take(const std::string& value) {
        if (value.rfind("record ", 0) == 0) {
            record(value.substr(7));
        } else if (const size_t space = value.find(' '); value.rfind("req_", 0) == 0 &&
                                                         space != std::string::npos &&
                                                         value.find('/') > space) {
            tx::test::WriteWholeFile(cacheFolder_ + "/" + value.substr(0, space),
                                     value.substr(space + 1));
        } else {
            winInet_.reply(value);
            winHttp_.reply(value);
        }
    }

    void run() {
        tx::CacheSender sender(senderParts(sessionServices(), state_, operations_), sleep_);
        sender.runPass();
        sender.runPass();
    }

  private:
    void record(const std::string& logTime) {
        const std::optional<int64_t> t = tx::DecimalNumber<int64_t>(logTime);
        if (!t) {
            return;
        }
        tx::test::ScreenRecordText text;
        text.logTime = logTime;
        text.captureScreen = "1";
        text.screensaver = "0";
        tx::test::WriteWholeFile(imageFolder_ + "/screen_" + logTime + ".jpg", "jpeg");
        tx::test::WriteWholeFile(imageFolder_ + "/screen_" + logTime + "_thumb.jpg", "thumb");
        tx::test::WriteWholeFile(tx::RequestFilePath(cacheFolder_, text.userId, *t),
                                 text.text(*codec_));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    SenderFuzz fuzz;
    for (const std::string& value : input.all()) {
        fuzz.take(value);
    }
    fuzz.run();
    tx::fuzz::AbortOnSupportFailure();
    return 0;
}
