#pragma once

// A slot uploader for tests that posts the slot's images to the service's form upload address
// over real HTTP, as the form upload does, so that the cache sender can be run end to end before
// the upload strategies exist.

#include <atomic>
#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "capture/image_file_names.h"
#include "devservice/httplib_config.h"
#include "platform/file_io.h"
#include "protocol/reply_fields.h"
#include "queue/slot_uploader.h"
#include "tests/support/upload_form.h"

namespace tx::test {

class FormUploadDouble final : public SlotUploader {
  public:
    // Posts to `host`:`port` at `path` (the service's "/upload") the images found in
    // `imageFolder`.
    FormUploadDouble(std::string host, int port, std::string imageFolder,
                     std::string path = "/upload")
        : host_(std::move(host)),
          port_(port),
          path_(std::move(path)),
          imageFolder_(std::move(imageFolder)) {}

    int doUploadScreen(const UploadData& upload) override { return post(upload); }
    int doUploadScreen_v2(const UploadData& upload) override { return post(upload); }
    bool directMethodChosen() const override { return false; }
    // The images stay where they are, for the tests to compare with what the service stored.
    void releaseImages(const std::string&) override {}

    void stop() override {
        stopped_ = true;
        std::lock_guard lock(mutex_);
        if (running_ != nullptr) {
            running_->stop();
        }
    }

    // Every upload started, and those the service took.
    int attempts() const { return attempts_; }
    int uploaded() const { return uploaded_; }

    // The text fields of the form of `upload`: those of the in-process form upload from the
    // cache; the slot's file id stands for the record.
    static std::map<std::string, std::string> FieldsOf(const UploadData& upload) {
        return {{"action", "uploadscreen"},
                {"crc32", upload.filecrc32},
                {"iscached", "1"},
                {"iscacheok", upload.iscacheok ? "1" : "0"},
                {"logtime", upload.logtime},
                {"mytime", upload.mytime},
                {"needurldecode", "1"},
                {"projectid", upload.projectid},
                {"screenrecordid", upload.fileid},
                {"serversig", upload.serversig},
                {"userid", upload.userid}};
    }

  private:
    // The screenshot as "userfile1" and, when there is one, the webcam image as "userfile2";
    // nothing when the screenshot cannot be read.
    std::optional<std::map<std::string, std::string>> filesOf(std::string_view logTime) const {
        int64_t t = 0;
        const auto [end, error] =
            std::from_chars(logTime.data(), logTime.data() + logTime.size(), t);
        if (logTime.empty() || error != std::errc() || end != logTime.data() + logTime.size()) {
            return std::nullopt;
        }
        Result<std::string> screenshot = SystemFileIo().readFile(ScreenshotPath(imageFolder_, t));
        if (!screenshot) {
            return std::nullopt;
        }
        std::map<std::string, std::string> files{{"userfile1", std::move(screenshot).value()}};
        if (Result<std::string> webcam =
                SystemFileIo().readFile(WebcamImagePath(imageFolder_, t))) {
            files.emplace("userfile2", std::move(webcam).value());
        }
        return files;
    }

    int post(const UploadData& upload) {
        ++attempts_;
        const std::optional<std::map<std::string, std::string>> files = filesOf(upload.logtime);
        if (stopped_ || !files) {
            return kFailed;
        }
        httplib::Client client(host_, port_);
        client.set_connection_timeout(5);
        client.set_read_timeout(30);
        {
            std::lock_guard lock(mutex_);
            if (stopped_) {
                return kFailed;
            }
            running_ = &client;
        }
        const httplib::Result reply =
            client.Post(path_, UploadForm(FieldsOf(upload), *files), UploadFormContentType());
        {
            std::lock_guard lock(mutex_);
            running_ = nullptr;
        }
        if (stopped_ || !reply || reply->status != 200 ||
            FindField(reply->body, "statuscode") != "1") {
            return kFailed;
        }
        ++uploaded_;
        return kUploaded;
    }

    std::string host_;
    int port_;
    std::string path_;
    std::string imageFolder_;
    std::atomic<bool> stopped_{false};
    std::atomic<int> attempts_{0};
    std::atomic<int> uploaded_{0};
    std::mutex mutex_;
    httplib::Client* running_ = nullptr;
};

}  // namespace tx::test
