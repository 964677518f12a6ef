#pragma once

// Writes the screen records of slots into a request cache with the real record builder, each with
// its screenshot (and thumbnail, webcam image) in the image folder, as a logging session leaves
// them for the cache sender.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "capture/image_file_names.h"
#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "protocol/deployment_settings.h"
#include "queue/activity_list.h"
#include "queue/auxiliary_history.h"
#include "queue/record_session.h"
#include "queue/screen_record_builder.h"
#include "queue/screen_record_hooks.h"
#include "queue/user_operation_history.h"

namespace tx::test {

// One slot to record.
struct SlotToRecord {
    int64_t logTime = 0;
    bool screensaver = false;
    // The project's screenshot-capture switch; off gives a record with `capturescreen` 0.
    bool capture = true;
    bool webcam = false;
    // Without a screenshot file the record carries the checksum of no file.
    bool screenshot = true;
    // The activity items the record carries, one a minute before the log time.
    int activityItems = 1;
};

class SlotRecordWriter {
  public:
    SlotRecordWriter(std::string cacheFolder, std::string imageFolder, RecordSessionValues values,
                     const ServerTimeSource& clock, const TextCodec& codec, Logger& log)
        : cacheFolder_(std::move(cacheFolder)),
          imageFolder_(std::move(imageFolder)),
          session_(std::move(values)),
          operations_(clock),
          clock_(clock),
          codec_(codec),
          log_(log) {
        std::filesystem::create_directories(cacheFolder_);
        std::filesystem::create_directories(imageFolder_);
    }

    // The bytes of the screenshot of the slot at `t`, different for every slot, `size` bytes
    // or a little more.
    static std::string ScreenshotBytes(int64_t t, std::size_t size = kScreenshotSize) {
        std::string bytes = "\xFF\xD8\xFF\xE0 screenshot of " + std::to_string(t);
        std::size_t at = bytes.size();
        bytes.resize(std::max(size, at));
        for (uint32_t value = static_cast<uint32_t>(t); at < bytes.size(); ++at) {
            value = value * 1664525u + 1013904223u;
            bytes[at] = static_cast<char>(value >> 24);
        }
        return bytes;
    }
    static std::string WebcamBytes(int64_t t) { return "webcam image of " + std::to_string(t); }

    // Writes the slot's images, then its record with its activity items and one user
    // operation. The builder's outcome.
    Status write(const SlotToRecord& slot) {
        FileIo& files = SystemFileIo();
        SlotValues values;
        values.logTime = slot.logTime;
        values.screenshotPath = ScreenshotPath(imageFolder_, slot.logTime);
        values.thumbnailPath = ThumbnailPath(imageFolder_, slot.logTime);
        values.webcamPath = WebcamImagePath(imageFolder_, slot.logTime);
        if (slot.screenshot) {
            (void)files.writeAtomically(values.screenshotPath,
                                        ScreenshotBytes(slot.logTime, screenshotSize));
            (void)files.writeAtomically(values.thumbnailPath, "thumbnail");
        }
        if (slot.webcam) {
            (void)files.writeAtomically(values.webcamPath, WebcamBytes(slot.logTime));
        }
        values.screensaver = slot.screensaver;
        values.foregroundTitle = "Editor";
        values.project.id = projectId;
        values.project.name = "Web Site";
        values.project.settings.screenshotCapture = slot.capture;
        values.task = TaskRecord{taskId, "Design", "Pages & <forms>", false};
        for (int item = 0; item < slot.activityItems; ++item) {
            const std::string minute = std::to_string(slot.logTime - 60 * (item + 1));
            activity_.append({minute, "12", "3", "Editor", "/usr/bin/editor", 60, ""});
        }
        operations_.addUserOperation("select_task", "task=" + taskId);
        ScreenRecordBuilder builder({cacheFolder_, cacheKey, session_, hooks_, activity_,
                                     operations_, auxiliary_, clock_, codec_, files, log_});
        return builder.AddScreenRecord(values);
    }

    static constexpr std::size_t kScreenshotSize = 2048;

    std::size_t screenshotSize = kScreenshotSize;
    std::string projectId = "34";
    std::string taskId = "5";
    // The deployment's cache key; the service checks the activity digests with the same one.
    std::string cacheKey = DeploymentSettings{}.cacheKey;

  private:
    class Session final : public RecordSession {
      public:
        explicit Session(RecordSessionValues values) : values_(std::move(values)) {}
        RecordSessionValues recordValues() const override { return values_; }
        void advanceRecordSequence() override { ++values_.sequence; }

      private:
        RecordSessionValues values_;
    };
    class Hooks final : public ScreenRecordHooks {
      public:
        void slotLogged(const SlotValues&) override {}
        void recordStored() override {}
    };

    std::string cacheFolder_;
    std::string imageFolder_;
    Session session_;
    Hooks hooks_;
    ActivityList activity_;
    UserOperationHistory operations_;
    AuxiliaryHistory auxiliary_;
    const ServerTimeSource& clock_;
    const TextCodec& codec_;
    Logger& log_;
};

}  // namespace tx::test
