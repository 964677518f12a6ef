#pragma once

// The real cache sender with everything it works with besides the login: the request cache and
// image folders of a data folder, the slot images, the upload addresses, and the form upload
// double posting to a development service.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/slot_image_files.h"
#include "foundation/user_operation_sink.h"
#include "platform/file_io.h"
#include "protocol/deployment_settings.h"
#include "protocol/project_state.h"
#include "protocol/session_services.h"
#include "queue/cache_sender.h"
#include "queue/request_cache.h"
#include "queue/upload_addresses.h"
#include "tests/support/form_upload_double.h"
#include "tests/support/quick_sleep.h"
#include "tests/support/recording_sender_session.h"

namespace tx::test {

struct CacheSenderRigParts {
    // Holds "req_cache" and "snaps_repo".
    std::string dataFolder;
    SessionServices services;
    // The logged-in user and where the requests go, from the login.
    std::string userId;
    RequestTarget target;
    ProjectState& projects;
    UserOperationSink& operations;
    // The service's plain HTTP port on 127.0.0.1, where the images are posted.
    int uploadPort = 0;
};

class CacheSenderRig {
  public:
    explicit CacheSenderRig(CacheSenderRigParts parts)
        : cacheFolder(parts.dataFolder + "/req_cache"),
          imageFolder(parts.dataFolder + "/snaps_repo"),
          cache(cacheFolder, SystemFileIo(), parts.services.log),
          uploader("127.0.0.1", parts.uploadPort, imageFolder),
          images(imageFolder, SystemFileIo()),
          sender({cache, parts.services, DeploymentSettings{}.cacheKey, session, parts.projects,
                  uploadAddresses, parts.operations, uploader, images},
                 sleep) {
        session.userId = parts.userId;
        session.target = parts.target;
        std::filesystem::create_directories(cacheFolder);
        std::filesystem::create_directories(imageFolder);
    }

    // Runs passes until the user's cache is empty, at most `maxPasses`. The files left.
    std::size_t drain(int maxPasses) {
        const std::string user = session.loggedInUserId();
        for (int pass = 0; pass < maxPasses && cache.count(user) > 0; ++pass) {
            sender.runPass();
        }
        return cache.count(user);
    }

    // The names of the files in the request cache folder (the "bad" folder aside), sorted.
    std::vector<std::string> cacheFiles() const { return NamesIn(cacheFolder); }
    // The names of the files in the "bad" folder, sorted.
    std::vector<std::string> badFiles() const { return NamesIn(cacheFolder + "/bad"); }

    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string cacheFolder;
    const std::string imageFolder;
    RequestCache cache;
    UploadAddresses uploadAddresses;
    FormUploadDouble uploader;
    SlotImageFiles images;
    RecordingSenderSession session;
    // The sender thread's ticks pass in milliseconds.
    QuickSleep sleep;
    CacheSender sender;
};

}  // namespace tx::test
