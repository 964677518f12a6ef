#pragma once

#include <string>

#include "engine/slot_image_files.h"
#include "platform/file_io.h"
#include "protocol/deployment_settings.h"
#include "protocol/stoppable_sleep.h"
#include "queue/cache_sender.h"
#include "queue/request_cache.h"
#include "queue/upload_addresses.h"
#include "tests/support/recording_sender_session.h"
#include "tests/support/scripted_uploader.h"

namespace tx::test {

// What a cache sender works with in a data folder, for the tests of the sender and of the
// session that starts it: the request cache and the image folder, a scripted uploader, a
// recording sender session, and a sleep a test can wake.
class CacheSenderDoubles {
  protected:
    CacheSenderDoubles(const std::string& dataFolder, Logger& log)
        : cacheFolder_(dataFolder + "/req_cache"),
          imageFolder_(dataFolder + "/snaps_repo"),
          cache_(cacheFolder_, SystemFileIo(), log) {}

    CacheSenderParts senderParts(SessionServices services, ProjectState& projects,
                                 UserOperationSink& operations) {
        return CacheSenderParts{cache_,         services,  DeploymentSettings{}.cacheKey,
                                senderSession_, projects,  addresses_,
                                operations,     uploader_, images_};
    }

    std::string cacheFolder_;
    std::string imageFolder_;
    RequestCache cache_;
    SlotImageFiles images_{imageFolder_, SystemFileIo()};
    ScriptedUploader uploader_;
    RecordingSenderSession senderSession_;
    UploadAddresses addresses_;
    ConditionSleep sleep_;
};

}  // namespace tx::test
