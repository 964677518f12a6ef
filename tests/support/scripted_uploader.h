#pragma once

// An upload strategy that answers from a script and keeps every upload it was given.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "queue/slot_uploader.h"

namespace tx::test {

class ScriptedUploader final : public SlotUploader {
  public:
    int doUploadScreen(const UploadData& upload) override { return answer(upload, false); }
    int doUploadScreen_v2(const UploadData& upload) override { return answer(upload, true); }
    bool directMethodChosen() const override { return direct; }
    void stop() override { stopped = true; }
    void releaseImages(const std::string& logTime) override {
        if (duringRelease) {
            duringRelease(logTime);
        }
        released.push_back(logTime);
    }

    struct Upload {
        UploadData data;
        // Through the upload worker.
        bool worker = false;
    };

    // The results of the next uploads, in order; 1 once the script runs out. A stopped uploader
    // answers 0.
    std::deque<int> results;
    std::vector<Upload> uploads;
    // Runs at the start of every upload, on the sender's thread.
    std::function<void(const UploadData&)> duringUpload;
    // The log times whose images the sender released, in order; the hook runs before each.
    std::vector<std::string> released;
    std::function<void(const std::string&)> duringRelease;
    bool direct = false;
    std::atomic<bool> stopped{false};

  private:
    int answer(const UploadData& upload, bool worker) {
        if (duringUpload) {
            duringUpload(upload);
        }
        std::lock_guard lock(mutex_);
        uploads.push_back({upload, worker});
        if (stopped) {
            return SlotUploader::kFailed;
        }
        if (results.empty()) {
            return SlotUploader::kUploaded;
        }
        const int result = results.front();
        results.pop_front();
        return result;
    }

    std::mutex mutex_;
};

}  // namespace tx::test
