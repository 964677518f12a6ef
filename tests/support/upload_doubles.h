#pragma once

// The parts of the session the image uploads talk to, as settable fakes that keep what they
// were asked.

#include <deque>
#include <string>
#include <vector>

#include "queue/in_process_uploads.h"
#include "queue/upload_session.h"
#include "queue/upload_worker_link.h"

namespace tx::test {

class FakeUploadSession final : public UploadSession {
  public:
    std::string loggedInUserId() const override { return userId; }
    bool debugMode() const override { return debug; }
    bool mainLogOn() const override { return mainLog; }
    bool saveImages() const override { return keepImages; }
    bool uploadUseProcess() const override { return useProcess; }
    int directUploadVersion() const override { return directVersion; }
    StorageCredentials storageCredentials() const override { return credentials; }
    bool refreshStorageCredentials() override {
        ++credentialRefreshes;
        if (refreshedCredentials.key.empty()) {
            return false;
        }
        credentials = refreshedCredentials;
        return true;
    }
    bool refreshPutAddresses(UploadData& upload) override {
        ++putAddressRefreshes;
        if (refreshedPutUrl1.empty()) {
            return false;
        }
        upload.puturl_1 = refreshedPutUrl1;
        return true;
    }
    std::string screenRecordTracePath() const override { return tracePath; }

    std::string userId = "12";
    bool debug = true;
    bool mainLog = true;
    bool keepImages = false;
    bool useProcess = true;
    int directVersion = 1;
    StorageCredentials credentials{"st0rageKeyS3cret", {"b0", "b1", "b2"}};
    // What a refresh gives; an empty key or address makes it fail.
    StorageCredentials refreshedCredentials;
    std::string refreshedPutUrl1;
    int credentialRefreshes = 0;
    int putAddressRefreshes = 0;
    std::string tracePath = "/logs/trace.log";
};

class ScriptedInProcessUploads final : public InProcessUploads {
  public:
    void stop() override { stopped = true; }

    struct FormCall {
        std::string address;
        std::vector<UploadField> fields;
        std::string file1;
        std::string file2;
    };

    bool putFilesToStorage(const std::string&, const std::string& address1, const std::string&,
                           const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, int, bool) override {
        putAddresses.push_back(address1);
        return putResult;
    }
    bool postForm(const std::string& address, const std::vector<UploadField>& fields,
                  const std::string& file1, const std::string& file2, const std::string&,
                  const std::string&, int, bool) override {
        forms.push_back({address, fields, file1, file2});
        if (formResults.empty()) {
            return false;
        }
        const bool result = formResults.front();
        formResults.pop_front();
        return result;
    }

    bool stopped = false;
    bool putResult = false;
    std::deque<bool> formResults;
    std::vector<std::string> putAddresses;
    std::vector<FormCall> forms;
};

class ScriptedUploadWorker final : public UploadWorkerLink {
  public:
    void generateXMLFileForUploadWorker(const UploadData&, const std::string& address) override {
        addresses.push_back(address);
    }
    int SendUploadMessageToWorker() override {
        if (results.empty()) {
            return 0;
        }
        const int result = results.front();
        results.pop_front();
        return result;
    }

    std::deque<int> results;
    std::vector<std::string> addresses;
};

}  // namespace tx::test
