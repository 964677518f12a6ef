// The client's image uploads against the development service over HTTPS with its certificate
// checked: the real cache sender sends a slot's screen record, the service accepts it, and the
// real ImageUploader brings the images up by each way: the form helper (Indirect), the
// pre-signed and the storage helper (Direct), the client's own uploads and the upload worker, all
// real programs from the application folder. Each way stores the slot's images at the service, or,
// when the service refuses them, keeps the slot's request and images for a later pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devservice/object_store.h"
#include "engine/slot_image_files.h"
#include "foundation/trace_process_log.h"
#include "foundation/url_encode.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/linux/posix_process_runner.h"
#include "platform/linux/unix_socket_worker_channel.h"
#include "protocol/deployment_settings.h"
#include "protocol/put_addresses_request.h"
#include "protocol/storage_credentials_request.h"
#include "queue/cache_sender.h"
#include "queue/form_upload_in_process_uploads.h"
#include "queue/image_uploader.h"
#include "queue/put_url_expiry.h"
#include "queue/request_cache.h"
#include "queue/upload_worker_file.h"
#include "queue/worker_trackers.h"
#include "tests/support/cache_sender_rig.h"
#include "tests/support/capturing_http_server.h"
#include "tests/support/environment.h"
#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/quick_sleep.h"
#include "tests/support/recording_sender_session.h"
#include "tests/support/secret_scan.h"
#include "tests/support/slot_record_writer.h"
#include "tests/system/support/client_devservice_fixture.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

using test::SlotRecordWriter;
using test::SlotToRecord;

// A storage key the session holds: it must never reach a helper's command line or a log.
constexpr const char* kStorageKey = "St0rageKeyThatStaysOnStandardInput";

// The service hands out form upload addresses on its HTTPS port.
const std::string kSeed = std::string(test::kSeed) + R"(
[options]
uploadurl = https://127.0.0.1:{https_port}/upload|
)";

// The session values the uploads read, with put addresses refreshed by the real request.
class DevServiceUploadSession final : public UploadSession, public UploadWorkerSession {
  public:
    DevServiceUploadSession(SessionServices services, RequestTarget target, std::string tracePath,
                            std::string imageFolder, std::string dataFolder)
        : services_(std::move(services)),
          target_(std::move(target)),
          tracePath_(std::move(tracePath)),
          imageFolder_(std::move(imageFolder)),
          dataFolder_(std::move(dataFolder)) {}

    std::string loggedInUserId() const override { return "12"; }
    bool debugMode() const override { return true; }
    bool mainLogOn() const override { return true; }
    bool saveImages() const override { return false; }
    bool uploadUseProcess() const override { return useProcess; }
    int directUploadVersion() const override { return 1; }
    StorageCredentials storageCredentials() const override { return credentials; }
    bool refreshStorageCredentials() override {
        return doRefreshSSSC(services_, target_, credentials);
    }
    bool refreshPutAddresses(UploadData& upload) override {
        ++putAddressRefreshes;
        PutAddresses addresses{upload.puturl_1, upload.puturl_2, upload.puturl_3};
        if (!GetPutUrls(services_, target_, upload.screenrecordid, addresses)) {
            return false;
        }
        upload.puturl_1 = addresses[0];
        upload.puturl_2 = addresses[1];
        upload.puturl_3 = addresses[2];
        return true;
    }
    std::string screenRecordTracePath() const override { return tracePath_; }

    UploadWorkerFileValues workerFileValues(const std::string& uploadUrl) const override {
        UploadWorkerFileValues values;
        values.uploadType = uploadUrl == "not_applicable" ? 1 : 2;
        values.userId = "12";
        values.credentials = storageCredentials();
        values.imageFolder = imageFolder_;
        values.dataFolder = dataFolder_;
        values.uploadUrl = uploadUrl;
        return values;
    }

    bool useProcess = true;
    int putAddressRefreshes = 0;
    StorageCredentials credentials{kStorageKey, {"tx-shots-0", "tx-shots-1", "tx-shots-2"}};

  private:
    SessionServices services_;
    RequestTarget target_;
    std::string tracePath_;
    std::string imageFolder_;
    std::string dataFolder_;
};

// The real process runner, keeping every command it was given.
class RecordingRunner final : public ProcessRunner {
  public:
    explicit RecordingRunner(ProcessRunner& real) : real_(real) {}
    int ExecuteCommand(const CommandLine& command, int timeoutSeconds) override {
        commands.push_back(command);
        return real_.ExecuteCommand(command, timeoutSeconds);
    }
    Result<pid_t> ExecuteCommandNoWait(const CommandLine& command) override {
        commands.push_back(command);
        return real_.ExecuteCommandNoWait(command);
    }
    bool TerminateProcessById(pid_t pid) override { return real_.TerminateProcessById(pid); }
    void stopWaiting() override { real_.stopWaiting(); }

    std::vector<CommandLine> commands;

  private:
    ProcessRunner& real_;
};

// Hands the slot to the real uploads, keeping what each call got and answered; may change the
// put addresses on the way, as time or a storage fault would.
class RecordingSlotUploader final : public SlotUploader {
  public:
    explicit RecordingSlotUploader(ImageUploader& real) : real_(real) {}
    int doUploadScreen(const UploadData& upload) override {
        return keep(upload, [this](const UploadData& u) { return real_.doUploadScreen(u); });
    }
    int doUploadScreen_v2(const UploadData& upload) override {
        return keep(upload, [this](const UploadData& u) { return real_.doUploadScreen_v2(u); });
    }
    bool directMethodChosen() const override { return real_.directMethodChosen(); }
    void stop() override { real_.stop(); }
    void releaseImages(const std::string& logTime) override { real_.releaseImages(logTime); }

    std::function<void(UploadData&)> changeAddresses;
    std::vector<UploadData> uploads;
    std::vector<int> results;

  private:
    int keep(const UploadData& given, const std::function<int(const UploadData&)>& upload) {
        UploadData changed = given;
        if (changeAddresses) {
            changeAddresses(changed);
        }
        uploads.push_back(given);
        results.push_back(upload(changed));
        return results.back();
    }
    ImageUploader& real_;
};

// Everything the uploads work with, on the logged-in session of the fixture.
struct UploadRig {
    UploadRig(const std::string& folder, const std::string& caBundle,
              const std::string& runtimeFolder, SessionServices services, RequestTarget target,
              ProjectState& projects, UserOperationSink& operations, Logger& log,
              const Clock& clock, const ServerTimeSource& serverClock, const TextCodec& codec)
        : dataFolder(folder + "/data"),
          imageFolder(dataFolder + "/snaps_repo"),
          cacheFolder(dataFolder + "/req_cache"),
          tracePath(dataFolder + "/screenrecord_trace.2026-12.log"),
          cache(cacheFolder, SystemFileIo(), log),
          images(imageFolder, SystemFileIo()),
          session(services, target, tracePath, imageFolder, dataFolder),
          selector(log),
          quiet(serverClock),
          processLog(log),
          posixRunner(processLog),
          runner(posixRunner),
          inProcess(caBundle),
          channel(runtimeFolder),
          trackers({runner, channel, operations, log, kApplicationFolder, 3, {}}),
          worker(UploadWorkerFolder(XdgFolders()), session, trackers, SystemFileIo(), log),
          uploader(ImageUploaderParts{session, selector, quiet, uploadAddresses, runner, inProcess,
                                      worker, images, operations, clock, serverClock,
                                      SystemFileIo(), log, codec, DeploymentSettings{}.cacheKey,
                                      kApplicationFolder, imageFolder, dataFolder}),
          slotUploader(uploader),
          sender({cache, services, DeploymentSettings{}.cacheKey, senderSession, projects,
                  uploadAddresses, operations, slotUploader, images},
                 sleep) {
        fs::create_directories(cacheFolder);
        fs::create_directories(imageFolder);
        senderSession.userId = "12";
        senderSession.target = target;
    }

    // The client's application folder, without its final "/".
    static inline const std::string kApplicationFolder =
        fs::path(TX_APP_FOLDER).parent_path().string();

    const std::string dataFolder;
    const std::string imageFolder;
    const std::string cacheFolder;
    const std::string tracePath;
    RequestCache cache;
    UploadAddresses uploadAddresses;
    SlotImageFiles images;
    test::RecordingSenderSession senderSession;
    test::QuickSleep sleep;
    DevServiceUploadSession session;
    UploadFailoverManager selector;
    UploadQuietPeriod quiet;
    TraceProcessLog processLog;
    PosixProcessRunner posixRunner;
    RecordingRunner runner;
    FormUploadInProcessUploads inProcess;
    UnixSocketWorkerChannel channel;
    WorkerTrackers trackers;
    UploadWorkerClient worker;
    ImageUploader uploader;
    RecordingSlotUploader slotUploader;
    CacheSender sender;
};

// The value of `name` in a decoded address's query; empty when it has none.
std::string QueryValue(const std::string& address, const std::string& name) {
    const size_t at = address.find(name + "=");
    if (at == std::string::npos) {
        return {};
    }
    const size_t from = at + name.size() + 1;
    return address.substr(from, address.find('&', from) - from);
}

// The encoded put address with its query value `name` replaced by `value`.
std::string WithQueryValue(const std::string& encoded, const std::string& name,
                           const std::string& value) {
    const std::string decoded = CURLEncode::UrlDecode(encoded);
    const std::string old = QueryValue(decoded, name);
    std::string changed = decoded;
    changed.replace(decoded.find(name + "=") + name.size() + 1, old.size(), value);
    return CURLEncode::UrlEncode(changed);
}

class ImageUploadsDevServiceTest : public test::ClientDevServiceFixture {
  protected:
    void SetUp() override {
        seed_ = kSeed;
        // As the client's start-up does for its own uploads.
        std::signal(SIGPIPE, SIG_IGN);
        // The helpers and the upload worker find their folders and certificate authorities in
        // the environment they inherit; loopback goes straight, never through a proxy.
        test::ClearProxyEnvironment();
        fs::create_directories(folder_ / "xdg/runtime");
        fs::create_directories(folder_ / "xdg/data");
        fs::create_directories(folder_ / "xdg/config");
        fs::permissions(folder_ / "xdg/runtime", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder_ / "xdg/runtime").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "xdg/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "xdg/config").c_str(), 1);
        std::string output;
        ASSERT_TRUE(startService({}, output)) << output;
        caBundle_ = folder_ / "service.db.cert.pem";
        ASSERT_TRUE(test::FileExists(caBundle_));
        setenv("SSL_CERT_FILE", caBundle_.c_str(), 1);
        // The storage helper puts to the service's storage, never to the public default.
        setenv("TEMBRIX_STORAGE_ENDPOINT",
               ("https://127.0.0.1:" + std::to_string(httpsPort_)).c_str(), 1);
        setenv("TEMBRIX_STORAGE_CA_FILE", caBundle_.c_str(), 1);
        const LoginOutcome outcome = login().LogIn(dispatcher(false), HttpVariation::WinHttp);
        ASSERT_EQ(outcome.result, LoginRequest::kLoggedIn)
            << (outcome.message ? outcome.message->text : std::string("no message"));
        addSecret(kStorageKey);
        rig_ = std::make_unique<UploadRig>(folder_.path(), caBundle_, folder_ / "xdg/runtime",
                                           sessionServices(), login().target(), state_, operations_,
                                           log_, localClock_, serverClock_, *codec_);
        writer_ = std::make_unique<SlotRecordWriter>(
            rig_->cacheFolder, rig_->imageFolder,
            RecordSessionValues{"12", session_.sessionKey(), 1, false, 60}, serverClock_, *codec_,
            log_);
    }

    void TearDown() override {
        if (rig_) {
            rig_->trackers.stopAtLogout();
            expectNoSecretOnACommandLine();
            expectNoSignatureLogged();
        }
        test::ClientDevServiceFixture::TearDown();
        for (const char* name :
             {"SSL_CERT_FILE", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
              "TEMBRIX_STORAGE_ENDPOINT", "TEMBRIX_STORAGE_CA_FILE"}) {
            unsetenv(name);
        }
    }

    // Writes the slot's images and record and runs one pass of the sender over it: the record
    // is sent, then its images uploaded. The upload's result.
    int sendSlot(int64_t t) {
        EXPECT_TRUE(writer_->write(SlotToRecord{t, false, true, true, true}));
        rig_->sender.runPass();
        EXPECT_EQ(rig_->slotUploader.results.size(), 1u);
        if (rig_->slotUploader.uploads.empty()) {
            return -2;
        }
        for (const UploadData& upload : rig_->slotUploader.uploads) {
            for (const std::string* address :
                 {&upload.puturl_1, &upload.puturl_2, &upload.puturl_3}) {
                signatures_.push_back(QueryValue(CURLEncode::UrlDecode(*address), "Signature"));
            }
        }
        return rig_->slotUploader.results.back();
    }

    // The Direct way without put addresses, and no storage key until the service hands one out;
    // the storage helper puts to the service's storage over HTTPS (set up for every test).
    void useStorageHelper() {
        rig_->selector.setMethod(UploadMethod::Direct);
        rig_->session.credentials.key.clear();
        rig_->slotUploader.changeAddresses = [](UploadData& upload) {
            upload.puturl_1.clear();
            upload.puturl_2.clear();
            upload.puturl_3.clear();
        };
    }

    const UploadData& upload() const { return rig_->slotUploader.uploads.back(); }

    std::optional<std::string> object(const std::string& bucket, const std::string& key) {
        auto store = dev::ObjectStore::Open(folder_ / "service.db");
        EXPECT_TRUE(store) << (store ? "" : store.message());
        if (!store) {
            return std::nullopt;
        }
        const auto found = store.value()->get(bucket, key);
        return found ? std::optional<std::string>(found->bytes) : std::nullopt;
    }

    // The slot's images as the form upload stores them.
    void expectFormImagesStored(int64_t t) {
        EXPECT_EQ(object("form", "screen_" + upload().fileid + ".jpg"),
                  SlotRecordWriter::ScreenshotBytes(t));
        EXPECT_EQ(object("form", "video_" + upload().fileid + ".jpg"),
                  SlotRecordWriter::WebcamBytes(t));
    }
    // The slot's images as the pre-signed puts store them.
    void expectStorageImagesStored(int64_t t) {
        const std::string id = upload().fileid;
        EXPECT_EQ(object("tx-shots-1", "screen_" + id + ".jpg"),
                  SlotRecordWriter::ScreenshotBytes(t));
        EXPECT_EQ(object("tx-shots-2", "screen_thumb_" + id + ".jpg"), "thumbnail");
        EXPECT_EQ(object("tx-shots-2", "video_" + id + ".jpg"), SlotRecordWriter::WebcamBytes(t));
    }
    void expectNoImageStored() {
        const std::string id = upload().fileid;
        EXPECT_EQ(object("form", "screen_" + id + ".jpg"), std::nullopt);
        EXPECT_EQ(object("tx-shots-1", "screen_" + id + ".jpg"), std::nullopt);
    }

    // After a successful upload: the request is gone, and the images too (image logging off).
    void expectSlotDone(int64_t t) {
        EXPECT_EQ(test::CacheSenderRig::NamesIn(rig_->cacheFolder), std::vector<std::string>{});
        EXPECT_FALSE(test::FileExists(rig_->imageFolder + "/screen_" + std::to_string(t) + ".jpg"));
        EXPECT_FALSE(test::FileExists(statusFile(t)));
    }
    // After a failed upload: the slot's upload request and its images stay for a later pass.
    void expectSlotKept(int64_t t) {
        const std::vector<std::string> files = test::CacheSenderRig::NamesIn(rig_->cacheFolder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(test::ReadWholeFile(rig_->cacheFolder + "/" + files[0]).find("uploadscreen"),
                  std::string::npos);
        EXPECT_EQ(test::ReadWholeFile(rig_->imageFolder + "/screen_" + std::to_string(t) + ".jpg"),
                  SlotRecordWriter::ScreenshotBytes(t));
        EXPECT_FALSE(test::FileExists(statusFile(t)));
    }

    std::string statusFile(int64_t t) const {
        return rig_->imageFolder + "/success_" + std::to_string(t) + ".log";
    }

    std::vector<std::string> programsRun() const {
        std::vector<std::string> names;
        for (const CommandLine& command : rig_->runner.commands) {
            names.push_back(fs::path(command.program).filename().string());
        }
        return names;
    }

    bool requestSent(const std::string& action) const {
        const std::vector<test::RecordedPost> posts = allPosts();
        return std::any_of(posts.begin(), posts.end(), [&](const test::RecordedPost& post) {
            return post.body.find("action=" + action + "&") != std::string::npos;
        });
    }

    // The put addresses the pre-signed helper read from its standard input, with "-" in each of
    // their places on its command line.
    static std::vector<std::string> putAddressesGiven(const CommandLine& urlput) {
        for (const size_t at : {1u, 3u, 5u}) {
            EXPECT_EQ(urlput.arguments.at(at), "-");
        }
        std::vector<std::string> lines;
        std::istringstream input(urlput.standardInput);
        for (std::string line; std::getline(input, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // No storage key, session key or put address signature on a helper's command line.
    void expectNoSecretOnACommandLine() const {
        for (const CommandLine& command : rig_->runner.commands) {
            for (const std::string& argument : command.arguments) {
                EXPECT_EQ(argument.find(kStorageKey), std::string::npos) << command.text();
                EXPECT_EQ(argument.find(session_.sessionKey()), std::string::npos);
                for (const std::string& signature : signatures_) {
                    EXPECT_TRUE(signature.empty() || argument.find(signature) == std::string::npos)
                        << command.program;
                }
            }
        }
    }

    // The helpers' own lines in the trace, the client's log and its notes show no signature of a
    // put address.
    void expectNoSignatureLogged() const {
        std::vector<std::string> signatures = signatures_;
        std::erase_if(signatures, [](const std::string& s) { return s.empty(); });
        test::ExpectNoSecretIn({test::ReadWholeFile(rig_->tracePath)}, signatures);
        test::ExpectNoSecretIn(everythingLogged(), signatures);
    }

    std::string caBundle_;
    std::unique_ptr<UploadRig> rig_;
    std::unique_ptr<SlotRecordWriter> writer_;
    std::vector<std::string> signatures_;
};

constexpr int64_t kSlot = 1790000400;

TEST_F(ImageUploadsDevServiceTest, IndirectByTheFormHelper) {
    rig_->selector.setMethod(UploadMethod::Indirect);
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(programsRun(), std::vector<std::string>{"formput"});
    EXPECT_EQ(rig_->runner.commands[0].arguments[1],
              "https://127.0.0.1:" + std::to_string(httpsPort_) + "/upload");
    expectFormImagesStored(kSlot);
    expectSlotDone(kSlot);
    EXPECT_NE(test::ReadWholeFile(rig_->tracePath).find("[UploadDirectPut] Success. Creating "),
              std::string::npos);
}

TEST_F(ImageUploadsDevServiceTest, IndirectRefusedByTheServiceKeepsTheSlot) {
    rig_->selector.setMethod(UploadMethod::Indirect);
    ASSERT_TRUE(injectFault("action=uploadscreen&http_status=500"));
    EXPECT_EQ(sendSlot(kSlot), 0);
    EXPECT_EQ(programsRun(), std::vector<std::string>{"formput"});
    expectNoImageStored();
    expectSlotKept(kSlot);
}

TEST_F(ImageUploadsDevServiceTest, DirectByThePresignedHelper) {
    rig_->selector.setMethod(UploadMethod::Direct);
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(programsRun(), std::vector<std::string>{"urlput"});
    EXPECT_EQ(rig_->session.putAddressRefreshes, 0);
    // The addresses on its standard input are the reply's, decoded, on the service's HTTPS
    // port; its command line has "-" in their places.
    const std::vector<std::string> addresses = putAddressesGiven(rig_->runner.commands[0]);
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_EQ(addresses[0], CURLEncode::UrlDecode(upload().puturl_1));
    EXPECT_EQ(
        addresses[0].rfind("https://127.0.0.1:" + std::to_string(httpsPort_) + "/storage/", 0), 0u);
    expectStorageImagesStored(kSlot);
    expectSlotDone(kSlot);
}

// Addresses about to expire are replaced by fresh ones from the service before the helper runs;
// the old ones, whose expiry was moved, would no longer match their signatures.
TEST_F(ImageUploadsDevServiceTest, DirectRefreshesPutAddressesNearTheirExpiry) {
    rig_->selector.setMethod(UploadMethod::Direct);
    const std::string soon = std::to_string(serverClock_.serverNow() + 30);
    rig_->slotUploader.changeAddresses = [&](UploadData& upload) {
        for (std::string* address : {&upload.puturl_1, &upload.puturl_2, &upload.puturl_3}) {
            *address = WithQueryValue(*address, "Expires", soon);
        }
    };
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(rig_->session.putAddressRefreshes, 1);
    EXPECT_TRUE(requestSent("getputurls"));
    EXPECT_EQ(programsRun(), std::vector<std::string>{"urlput"});
    const std::vector<std::string> addresses = putAddressesGiven(rig_->runner.commands[0]);
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_NE(QueryValue(addresses[0], "Expires"), soon);
    for (const std::string& address : addresses) {
        signatures_.push_back(QueryValue(address, "Signature"));
    }
    expectStorageImagesStored(kSlot);
    expectSlotDone(kSlot);
}

// Storage that refuses the puts: the pre-signed helper leaves no status file, the storage helper
// that follows gets the key on standard input only, and the slot stays.
TEST_F(ImageUploadsDevServiceTest, DirectRefusedByTheStorageKeepsTheSlot) {
    rig_->selector.setMethod(UploadMethod::Direct);
    rig_->slotUploader.changeAddresses = [](UploadData& upload) {
        for (std::string* address : {&upload.puturl_1, &upload.puturl_2, &upload.puturl_3}) {
            *address = WithQueryValue(*address, "Signature", std::string(64, '0'));
        }
    };
    EXPECT_EQ(sendSlot(kSlot), 0);
    EXPECT_EQ(programsRun(), (std::vector<std::string>{"urlput", "bucketput"}));
    EXPECT_EQ(rig_->runner.commands[1].standardInput.find(kStorageKey), 0u);
    expectNoImageStored();
    expectSlotKept(kSlot);
    EXPECT_NE(test::ReadWholeFile(rig_->tracePath).find("HTTP status=403"), std::string::npos);
}

// Without put addresses the storage helper goes first, with the storage key the service hands
// out on request, through its standard input.
TEST_F(ImageUploadsDevServiceTest, DirectByTheStorageHelper) {
    useStorageHelper();
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_TRUE(requestSent("getsssc"));
    EXPECT_EQ(programsRun(), std::vector<std::string>{"bucketput"});
    ASSERT_FALSE(rig_->session.credentials.key.empty());
    addSecret(rig_->session.credentials.key);
    EXPECT_EQ(rig_->runner.commands[0].standardInput.find(rig_->session.credentials.key), 0u);
    for (const std::string& argument : rig_->runner.commands[0].arguments) {
        EXPECT_EQ(argument.find(rig_->session.credentials.key), std::string::npos);
    }
    bool stored = false;
    for (const char* bucket : {"tx-shots-0", "tx-shots-1", "tx-shots-2"}) {
        stored |= object(bucket, "screen_" + upload().fileid + ".jpg") ==
                  SlotRecordWriter::ScreenshotBytes(kSlot);
    }
    EXPECT_TRUE(stored);
    expectSlotDone(kSlot);
}

TEST_F(ImageUploadsDevServiceTest, DirectRefusedByTheStorageHelperKeepsTheSlot) {
    useStorageHelper();
    ASSERT_TRUE(injectFault("action=storage&http_status=503"));
    EXPECT_EQ(sendSlot(kSlot), 0);
    EXPECT_EQ(programsRun(), (std::vector<std::string>{"bucketput", "bucketput"}));
    addSecret(rig_->session.credentials.key);
    expectSlotKept(kSlot);
}

TEST_F(ImageUploadsDevServiceTest, InProcessPutsToThePresignedAddresses) {
    rig_->session.useProcess = false;
    rig_->senderSession.useProcess = false;
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(programsRun(), std::vector<std::string>{});
    expectStorageImagesStored(kSlot);
    EXPECT_EQ(object("form", "screen_" + upload().fileid + ".jpg"), std::nullopt);
    expectSlotDone(kSlot);
    EXPECT_NE(test::ReadWholeFile(rig_->tracePath)
                  .find("[UploadDirectPut] Execute PutFileToS3::DoUpload() (rev 1.6.20260520_s3)"),
              std::string::npos);
}

// Refused puts fall back to the form, in the same process.
TEST_F(ImageUploadsDevServiceTest, InProcessPostsTheFormWhenThePutsAreRefused) {
    rig_->session.useProcess = false;
    rig_->senderSession.useProcess = false;
    rig_->slotUploader.changeAddresses = [](UploadData& upload) {
        upload.puturl_1 = WithQueryValue(upload.puturl_1, "Signature", std::string(64, '0'));
    };
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(programsRun(), std::vector<std::string>{});
    expectFormImagesStored(kSlot);
    expectSlotDone(kSlot);
}

TEST_F(ImageUploadsDevServiceTest, InProcessRefusedEverywhereKeepsTheSlot) {
    rig_->session.useProcess = false;
    rig_->senderSession.useProcess = false;
    rig_->slotUploader.changeAddresses = [](UploadData& upload) {
        upload.puturl_1 = WithQueryValue(upload.puturl_1, "Signature", std::string(64, '0'));
    };
    ASSERT_TRUE(injectFault("action=uploadscreen&http_status=500"));
    EXPECT_EQ(sendSlot(kSlot), 0);
    expectNoImageStored();
    expectSlotKept(kSlot);
}

// Without the service's certificate authority its certificate is refused: nothing goes out.
TEST_F(ImageUploadsDevServiceTest, InProcessChecksTheCertificate) {
    rig_->session.useProcess = false;
    rig_->senderSession.useProcess = false;
    EXPECT_EQ(sendSlot(kSlot), 1);
    const UploadData slot = upload();
    // The same addresses again, now with the system's authorities alone.
    unsetenv("SSL_CERT_FILE");
    const std::string other = folder_.write("other.jpg", "other bytes");
    FormUploadInProcessUploads withSystemAuthorities;
    EXPECT_FALSE(withSystemAuthorities.putFilesToStorage(
        slot.fileid, CURLEncode::UrlDecode(slot.puturl_1), other,
        CURLEncode::UrlDecode(slot.puturl_2), other, CURLEncode::UrlDecode(slot.puturl_3), other,
        rig_->tracePath, 5, true));
    expectStorageImagesStored(kSlot);
    EXPECT_NE(test::ReadWholeFile(rig_->tracePath)
                  .find("[UploadDirectPut] HttpSendRequestA failed. Error Code: 12045 (The "
                        "certificate authority is invalid or incorrect)"),
              std::string::npos);
}

// Ended, even when whoever collects orphans has not done so yet.
bool HasEnded(pid_t pid) {
    const std::string stat = test::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' ||
           stat[close + 2] == 'X';
}

// The ids of the running processes whose parent is `parent` and whose program name is `name`.
std::vector<pid_t> ChildrenOf(pid_t parent, const std::string& name) {
    std::vector<pid_t> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = test::ReadWholeFile(entry.path() / "stat");
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 4));
        pid_t ppid = 0;
        rest >> ppid;
        if (ppid == parent && stat.substr(open + 1, close - open - 1) == name &&
            !HasEnded(static_cast<pid_t>(std::stoi(id)))) {
            children.push_back(static_cast<pid_t>(std::stoi(id)));
        }
    }
    return children;
}

class ImageUploadsByWorkerTest : public ImageUploadsDevServiceTest {
  protected:
    void SetUp() override {
        ImageUploadsDevServiceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        rig_->senderSession.uploadWorker = true;
        // The Indirect method: the worker posts the form with the form helper beside it.
        rig_->selector.setMethod(UploadMethod::Indirect);
        rig_->trackers.setInUse(WorkerKind::Upload, true);
        rig_->trackers.startAtSessionBegin();
        // The worker answers once it listens on its socket.
        const std::string socket =
            UnixSocketWorkerChannel::SocketPath(folder_ / "xdg/runtime", kUploadWorker.name);
        for (int wait = 0; wait < 500 && !fs::exists(socket); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(rig_->trackers.CheckHeartbeat(WorkerKind::Upload));
    }
};

TEST_F(ImageUploadsByWorkerTest, TheWorkerUploadsWithTheFormHelper) {
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(programsRun(), std::vector<std::string>{"upwatch"});
    expectFormImagesStored(kSlot);
    // The worker's file, with the storage key in it, is gone.
    EXPECT_FALSE(test::FileExists(folder_ / "xdg/data/upwatch/upwatch.xml"));
    EXPECT_EQ(test::CacheSenderRig::NamesIn(rig_->cacheFolder), std::vector<std::string>{});
}

// With the multiple-screenshots option the service keeps the slot under its file id, not under
// the screen record id: the worker uploads under the file id, as the client's own uploads do.
TEST_F(ImageUploadsByWorkerTest, TheWorkerUploadsUnderTheFileId) {
    writer_ = std::make_unique<SlotRecordWriter>(
        rig_->cacheFolder, rig_->imageFolder,
        RecordSessionValues{"12", session_.sessionKey(), 1, true, 60}, serverClock_, *codec_, log_);
    EXPECT_EQ(sendSlot(kSlot), 1);
    EXPECT_EQ(upload().fileid, "12_" + std::to_string(kSlot));
    EXPECT_NE(upload().fileid, upload().screenrecordid);
    expectFormImagesStored(kSlot);
    EXPECT_EQ(test::CacheSenderRig::NamesIn(rig_->cacheFolder), std::vector<std::string>{});
}

// An upload address that never answers holds the worker's upload: the worker still answers its
// heartbeats, and when it is killed (as the client kills a worker that stopped answering) its
// helper goes with it.
TEST_F(ImageUploadsByWorkerTest, HeartbeatsAreAnsweredDuringAnUploadAndTheHelperEndsWithTheWorker) {
    test::CaptureAnswer stall;
    stall.kind = test::CaptureAnswer::Kind::Stall;
    test::CapturingHttpServer holding(stall);
    ASSERT_TRUE(holding.start());
    ASSERT_TRUE(writer_->write(SlotToRecord{kSlot, false, true, true, true}));
    UploadData slot;
    slot.projectid = "34";
    slot.logtime = std::to_string(kSlot);
    slot.fileid = "12_" + slot.logtime;
    slot.serversig = "sig";
    slot.filecrc32 = "0x1";
    rig_->worker.generateXMLFileForUploadWorker(slot, holding.address("/upload"));
    std::future<int> uploaded =
        std::async(std::launch::async, [this] { return rig_->worker.SendUploadMessageToWorker(); });
    ASSERT_TRUE(test::Eventually([&] { return !holding.requests().empty(); }));
    const std::vector<pid_t> workers = ChildrenOf(::getpid(), "upwatch");
    ASSERT_EQ(workers.size(), 1u);
    const std::vector<pid_t> helpers = ChildrenOf(workers[0], "formput");
    ASSERT_EQ(helpers.size(), 1u);

    for (int tick = 0; tick < WorkerTrackers::kMissesUntilDown; ++tick) {
        EXPECT_TRUE(rig_->trackers.CheckHeartbeat(WorkerKind::Upload)) << tick;
    }
    EXPECT_TRUE(rig_->runner.TerminateProcessById(workers[0]));
    EXPECT_EQ(uploaded.get(), 0);
    EXPECT_TRUE(test::Eventually([&] { return HasEnded(helpers[0]); }));
}

TEST_F(ImageUploadsByWorkerTest, RefusedByTheServiceKeepsTheSlot) {
    ASSERT_TRUE(injectFault("action=uploadscreen&http_status=500"));
    EXPECT_EQ(sendSlot(kSlot), 0);
    expectNoImageStored();
    expectSlotKept(kSlot);
    EXPECT_FALSE(test::FileExists(folder_ / "xdg/data/upwatch/upwatch.xml"));
}

}  // namespace
}  // namespace tx
