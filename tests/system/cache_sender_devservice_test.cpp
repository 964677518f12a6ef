// The cache sender against the development service over loopback HTTP, after a real login:
// records written by the record builder are sent, their images posted as the form upload posts
// them, and every refusal and fault leaves the request cache so that nothing is lost or sent
// twice.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "capture/image_file_names.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "foundation/url_encode.h"
#include "platform/file_io.h"
#include "queue/request_file_names.h"
#include "queue/upload_request_document.h"
#include "tests/support/cache_sender_rig.h"
#include "tests/support/files.h"
#include "tests/support/slot_record_writer.h"
#include "tests/system/support/client_devservice_fixture.h"

namespace tx {
namespace {

using test::CacheSenderRig;
using test::SlotRecordWriter;
using test::SlotToRecord;

constexpr int64_t kFirstSlot = 1790000400;
constexpr int64_t kSlot = 600;

// The text of the element `name` in a request file; empty when it has none.
std::string ElementText(const std::string& xml, const std::string& name) {
    const std::string open = "<" + name + ">";
    const size_t start = xml.find(open);
    if (start == std::string::npos) {
        return {};
    }
    const size_t from = start + open.size();
    return xml.substr(from, xml.find("</" + name + ">", from) - from);
}

std::string ActionOf(const std::string& xml) {
    const std::string marker = "<REQUEST action=\"";
    const size_t start = xml.find(marker);
    if (start == std::string::npos) {
        return {};
    }
    const size_t from = start + marker.size();
    return xml.substr(from, xml.find('"', from) - from);
}

class CacheSenderDevServiceTest : public test::ClientDevServiceFixture {
  protected:
    void SetUp() override {
        std::string output;
        ASSERT_TRUE(startService({}, output)) << output;
        const LoginOutcome outcome = login().LogIn(dispatcher(false), HttpVariation::WinHttp);
        ASSERT_EQ(outcome.result, LoginRequest::kLoggedIn)
            << (outcome.message ? outcome.message->text : std::string("no message"));
        rig_ = makeRig();
        writer_ = std::make_unique<SlotRecordWriter>(
            rig_->cacheFolder, rig_->imageFolder,
            RecordSessionValues{"12", session_.sessionKey(), 1, false, 60}, serverClock_, *codec_,
            log_);
    }

    std::unique_ptr<CacheSenderRig> makeRig() {
        return std::make_unique<CacheSenderRig>(
            test::CacheSenderRigParts{folder_ / "data", sessionServices(), session_.userId(),
                                      login().target(), state_, operations_, httpPort_});
    }

    void write(const SlotToRecord& slot) { ASSERT_TRUE(writer_->write(slot)); }

    std::string requestPath(int64_t t) const { return RequestFilePath(rig_->cacheFolder, "12", t); }
    std::string requestText(int64_t t) const { return test::ReadWholeFile(requestPath(t)); }

    std::unique_ptr<dev::LoggedTimeStore> loggedTime() {
        auto store = dev::LoggedTimeStore::Open(folder_ / "service.db");
        EXPECT_TRUE(store) << (store ? "" : store.message());
        return store ? std::move(store).value() : nullptr;
    }

    // The records the service stored, oldest first (in the order they arrived).
    std::vector<dev::StoredScreenRecord> storedRecords() {
        auto store = loggedTime();
        std::vector<dev::StoredScreenRecord> records =
            store ? store->recordsOf("12") : std::vector<dev::StoredScreenRecord>{};
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return std::stoll(a.id) < std::stoll(b.id); });
        return records;
    }

    std::optional<dev::StoredScreenRecord> storedAt(int64_t t) {
        for (const dev::StoredScreenRecord& record : storedRecords()) {
            if (record.logTime == t) {
                return record;
            }
        }
        return std::nullopt;
    }

    // The bytes the service keeps under `key` in its form upload bucket; nothing when none.
    std::optional<std::string> formObject(const std::string& key) {
        auto store = dev::ObjectStore::Open(folder_ / "service.db");
        EXPECT_TRUE(store) << (store ? "" : store.message());
        if (!store) {
            return std::nullopt;
        }
        const auto object = store.value()->get("form", key);
        return object ? std::optional<std::string>(object->bytes) : std::nullopt;
    }

    // The bodies of the screen records of the slot at `t` that reached the transport, in order.
    std::vector<std::string> recordBodies(int64_t t) const {
        std::vector<std::string> bodies;
        for (const test::RecordedPost& post : allPosts()) {
            if (post.body.find("&action=addscreenrecord") != std::string::npos &&
                post.body.find("&logtime=" + std::to_string(t) + "&") != std::string::npos) {
                bodies.push_back(post.body);
            }
        }
        return bodies;
    }

    // Whether a user operation "<action>|<notes>" starting with `start` was recorded.
    bool operationRecorded(const std::string& start) const {
        const std::vector<std::string> items = operations_.items();
        return std::any_of(items.begin(), items.end(),
                           [&](const std::string& item) { return item.rfind(start, 0) == 0; });
    }

    // Starts the service again on its ports with its database, after it was stopped.
    bool restartService(std::string& why) {
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice",
            std::vector<std::string>{"--http", std::to_string(httpPort_), "--https",
                                     std::to_string(httpsPort_), "--seed", folder_ / "seed.ini",
                                     "--db", folder_ / "service.db"},
            folder_ / "output-again.txt");
        const bool ready = service_->waitUntilReady(httpPort_);
        why = test::ReadWholeFile(folder_ / "output-again.txt");
        return ready;
    }

    // Fails the test unless the slot at `t` reached the service once with its screenshot and
    // left nothing in the request cache.
    void expectDelivered(int64_t t) {
        SCOPED_TRACE("slot " + std::to_string(t));
        EXPECT_FALSE(test::FileExists(requestPath(t)));
        const std::optional<dev::StoredScreenRecord> record = storedAt(t);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->imagesUploaded);
        EXPECT_TRUE(record->cacheOk);
        EXPECT_TRUE(record->activityDigestOk);
        EXPECT_EQ(formObject("screen_" + record->id + ".jpg"),
                  SlotRecordWriter::ScreenshotBytes(t));
    }

    std::unique_ptr<CacheSenderRig> rig_;
    std::unique_ptr<SlotRecordWriter> writer_;
};

TEST_F(CacheSenderDevServiceTest, PassDeliversTheSlotsOldestFirstAndEmptiesTheCache) {
    const int64_t slots[] = {kFirstSlot + 2 * kSlot, kFirstSlot, kFirstSlot + 3 * kSlot,
                             kFirstSlot + kSlot};
    for (const int64_t t : slots) {
        write({.logTime = t, .webcam = t == kFirstSlot + kSlot});
    }
    ASSERT_EQ(rig_->cacheFiles().size(), 4u);

    const size_t loginPosts = allPosts().size();
    rig_->session.logOut();
    rig_->sender.runPass();
    EXPECT_EQ(allPosts().size(), loginPosts) << "nothing is sent while no user is logged in";
    rig_->session.userId = session_.userId();

    rig_->sender.runPass();
    const std::vector<dev::StoredScreenRecord> records = storedRecords();
    ASSERT_EQ(records.size(), 4u);
    for (size_t n = 0; n < records.size(); ++n) {
        EXPECT_EQ(records[n].logTime, kFirstSlot + static_cast<int64_t>(n) * kSlot)
            << "arrived in log time order";
        EXPECT_EQ(records[n].timesReceived, 1);
        EXPECT_EQ(records[n].activityDescription, "Pages & <forms>");
        expectDelivered(records[n].logTime);
    }
    EXPECT_EQ(formObject("video_" + records[1].id + ".jpg"),
              SlotRecordWriter::WebcamBytes(kFirstSlot + kSlot));
    EXPECT_FALSE(formObject("video_" + records[0].id + ".jpg"));
    EXPECT_TRUE(rig_->cacheFiles().empty());
    EXPECT_TRUE(rig_->badFiles().empty());
    EXPECT_EQ(rig_->uploader.attempts(), 4);
    EXPECT_TRUE(rig_->session.systemMessages.empty());
    EXPECT_TRUE(rig_->session.exceptions.empty());
    EXPECT_EQ(rig_->uploadAddresses.primary(),
              "http://127.0.0.1:" + std::to_string(httpPort_) + "/upload")
        << "the reply's upload addresses are in force";
}

// Each fault hits the first send (or upload) of a slot. After the first pass the request cache
// holds what the fault left; the second pass, without the fault, delivers the slot once.
TEST_F(CacheSenderDevServiceTest, RefusalsAndFaultsKeepTheSlotUntilItIsDelivered) {
    enum class Left { Unchanged, UploadRequest, Nothing };
    struct Case {
        const char* what;
        std::string fault;
        Left left;
        // The try counters of the slot after the first pass: sends, uploads.
        int sendTries;
        int uploadTries;
        // The service holds the record after the first pass, and its images.
        bool stored;
        bool uploaded;
        size_t systemMessages;
        size_t exceptions;
        // A user operation the first pass records ("" for none).
        std::string operation;
    };
    const auto first = [](int n) { return std::to_string(kFirstSlot + n * kSlot); };
    const Case cases[] = {
        {"refused with status 2", "action=addscreenrecord&statuscode=2", Left::Unchanged, 1, 0,
         false, false, 0, 0, "add_screen|received (log_time=" + first(0) + ", statuscode=2)"},
        {"connection dropped", "action=addscreenrecord&drop=1", Left::Unchanged, 0, 0, false, false,
         0, 0, "add_screen|failed (log_time=" + first(1) + ", http_status="},
        // Over WinHTTP an answer of any status is a reply; without a status code it is a refusal.
        {"HTTP error", "action=addscreenrecord&http_status=500", Left::Unchanged, 1, 0, false,
         false, 0, 0, "add_screen|received (log_time=" + first(2) + ", statuscode=)"},
        {"system message",
         "action=addscreenrecord&statuscode=9&sysmessage_title=Maintenance&sysmessage_body=Soon",
         Left::Unchanged, 0, 0, false, false, 1, 0, ""},
        {"application exception",
         "action=addscreenrecord&exception_code=100123&need_refresh_tasks=1&exception_message="
         "Project+closed",
         Left::Nothing, 0, 0, true, true, 0, 1, ""},
        {"exception code not above 100000", "action=addscreenrecord&exception_code=100000",
         Left::Nothing, 0, 0, true, true, 0, 0, ""},
        {"accepted without screen record id", "action=addscreenrecord&omit=screenrecordid",
         Left::Unchanged, 1, 0, true, false, 0, 0,
         "add_screen|received (log_time=" + first(6) + ", statuscode=1)"},
        {"upload refused", "action=uploadscreen&http_status=503", Left::UploadRequest, 0, 1, true,
         false, 0, 0, ""},
        {"upload dropped", "action=uploadscreen&drop=1", Left::UploadRequest, 0, 1, true, false, 0,
         0, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t t = kFirstSlot + n++ * kSlot;
        write({.logTime = t});
        const std::string written = requestText(t);
        const size_t messagesBefore = rig_->session.systemMessages.size();
        const size_t exceptionsBefore = rig_->session.exceptions.size();
        ASSERT_TRUE(injectFault(c.fault + "&next=1"));

        rig_->sender.runPass();
        switch (c.left) {
            case Left::Unchanged:
                EXPECT_EQ(requestText(t), written);
                break;
            case Left::UploadRequest: {
                const std::string left = requestText(t);
                EXPECT_EQ(ActionOf(left), "uploadscreen") << left;
                ASSERT_TRUE(storedAt(t));
                EXPECT_EQ(ElementText(left, "screenrecordid"), storedAt(t)->id);
                EXPECT_EQ(ElementText(left, "serversig"), storedAt(t)->serverSignature);
                EXPECT_NE(CURLEncode::UrlDecode(ElementText(left, "puturl_1"))
                              .find("/screen_" + storedAt(t)->id + ".jpg?Expires="),
                          std::string::npos)
                    << "the put addresses of the accepted reply: " << left;
                EXPECT_FALSE(ElementText(left, "puturl_3").empty()) << left;
                break;
            }
            case Left::Nothing:
                EXPECT_FALSE(test::FileExists(requestPath(t)));
                break;
        }
        const std::string logTime = std::to_string(t);
        EXPECT_EQ(rig_->sender.tries().read(logTime, TryKind::ScreenRecordSend), c.sendTries);
        EXPECT_EQ(rig_->sender.tries().read(logTime, TryKind::Upload), c.uploadTries);
        const std::optional<dev::StoredScreenRecord> stored = storedAt(t);
        EXPECT_EQ(stored.has_value(), c.stored);
        EXPECT_EQ(stored && stored->imagesUploaded, c.uploaded);
        EXPECT_EQ(rig_->session.systemMessages.size() - messagesBefore, c.systemMessages);
        EXPECT_EQ(rig_->session.exceptions.size() - exceptionsBefore, c.exceptions);
        if (!c.operation.empty()) {
            EXPECT_TRUE(operationRecorded(c.operation))
                << ::testing::PrintToString(operations_.items());
        }

        rig_->sender.runPass();
        expectDelivered(t);
        const std::vector<std::string> bodies = recordBodies(t);
        ASSERT_FALSE(bodies.empty());
        EXPECT_NE(bodies.back().find("&n_try=" + std::to_string(c.sendTries) + "&"),
                  std::string::npos)
            << "the refusals so far travel with the record sent again";
        if (stored) {
            EXPECT_EQ(storedAt(t)->id, stored->id) << "sent again, the slot keeps its record";
        }
        EXPECT_EQ(rig_->sender.tries().read(logTime, TryKind::Upload), 0);
    }
    ASSERT_EQ(rig_->session.systemMessages.size(), 1u);
    EXPECT_NE(rig_->session.systemMessages[0].find("sysmessage_title=Maintenance"),
              std::string::npos);
    ASSERT_EQ(rig_->session.exceptions.size(), 1u);
    EXPECT_EQ(rig_->session.exceptions[0].code, 100123);
    EXPECT_EQ(rig_->session.exceptions[0].message, "Project closed");
    EXPECT_TRUE(rig_->session.exceptions[0].needRefreshTasks);
    EXPECT_EQ(storedRecords().size(), std::size(cases));
    EXPECT_TRUE(rig_->cacheFiles().empty());
    EXPECT_TRUE(rig_->badFiles().empty());
}

// A stopped service gives no reply at all: the record stays as it was, without a refusal counted,
// and is sent once the service is back.
// A busy slot's record is far larger than the few kilobytes a form library takes by default; the
// service takes it as a real one does.
TEST_F(CacheSenderDevServiceTest, RecordWithManyActivityItemsIsDelivered) {
    write({.logTime = kFirstSlot, .activityItems = 120});
    ASSERT_GT(requestText(kFirstSlot).size(), 16u * 1024u);
    rig_->sender.runPass();
    expectDelivered(kFirstSlot);
    EXPECT_EQ(recordBodies(kFirstSlot).size(), 1u);
    EXPECT_FALSE(operationRecorded("add_screen|"));
}

TEST_F(CacheSenderDevServiceTest, RecordWaitsWhileTheServiceIsDown) {
    write({.logTime = kFirstSlot});
    const std::string written = requestText(kFirstSlot);
    service_.reset();
    rig_->sender.runPass();
    EXPECT_EQ(requestText(kFirstSlot), written);
    EXPECT_EQ(rig_->sender.tries().read(std::to_string(kFirstSlot), TryKind::ScreenRecordSend), 0);
    EXPECT_TRUE(operationRecorded("add_screen|failed (log_time=" + std::to_string(kFirstSlot) +
                                  ", http_status=0, last_error=12029)"))
        << ::testing::PrintToString(operations_.items());

    std::string output;
    ASSERT_TRUE(restartService(output)) << output;
    // The service ends every session when it starts: the client logs in again.
    ASSERT_EQ(login().LogIn(dispatcher(false), HttpVariation::WinHttp).result,
              LoginRequest::kLoggedIn);
    rig_->sender.runPass();
    expectDelivered(kFirstSlot);
}

// Screenshots that the service must not get: the record is taken without an upload and the
// slot's images are deleted.
TEST_F(CacheSenderDevServiceTest, RecordsWithoutUploadLeaveNoImages) {
    struct Case {
        const char* what;
        SlotToRecord slot;
        const char* bodyPart;
    };
    const Case cases[] = {
        {"screensaver",
         {.logTime = kFirstSlot, .screensaver = true, .webcam = true},
         "&screensaver=1"},
        {"capture off",
         {.logTime = kFirstSlot + kSlot, .capture = false, .webcam = true},
         "&enable_screenshot_capture=0"},
    };
    for (const Case& c : cases) {
        write(c.slot);
    }
    rig_->sender.runPass();
    EXPECT_EQ(rig_->uploader.attempts(), 0);
    EXPECT_TRUE(rig_->cacheFiles().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t t = c.slot.logTime;
        const std::optional<dev::StoredScreenRecord> record = storedAt(t);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->screensaver, c.slot.screensaver);
        EXPECT_FALSE(record->imagesUploaded);
        for (const std::string& image :
             {ScreenshotPath(rig_->imageFolder, t), ThumbnailPath(rig_->imageFolder, t),
              WebcamImagePath(rig_->imageFolder, t)}) {
            EXPECT_FALSE(test::FileExists(image)) << image;
        }
        const std::vector<std::string> bodies = recordBodies(t);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_NE(bodies[0].find(c.bodyPart), std::string::npos);
    }
}

// An upload whose screenshot is gone can never succeed: its request is kept aside and the
// service hears of it with the next record's user operations.
TEST_F(CacheSenderDevServiceTest, UploadWithoutItsScreenshotIsKeptAside) {
    // Gone before the record was sent; gone after its upload failed.
    write({.logTime = kFirstSlot, .screenshot = false});
    write({.logTime = kFirstSlot + kSlot});
    ASSERT_TRUE(injectFault("action=uploadscreen&http_status=503&next=1"));
    rig_->sender.runPass();
    ASSERT_EQ(ActionOf(requestText(kFirstSlot + kSlot)), "uploadscreen");
    ASSERT_EQ(std::remove(ScreenshotPath(rig_->imageFolder, kFirstSlot + kSlot).c_str()), 0);
    rig_->sender.runPass();

    EXPECT_TRUE(rig_->cacheFiles().empty());
    const std::vector<std::string> bad = rig_->badFiles();
    ASSERT_EQ(bad.size(), 2u);
    for (const int64_t t : {kFirstSlot, kFirstSlot + kSlot}) {
        SCOPED_TRACE(t);
        const std::string name = "req_12_" + std::to_string(t) + ".xml";
        ASSERT_NE(std::find(bad.begin(), bad.end(), name), bad.end());
        EXPECT_EQ(ActionOf(test::ReadWholeFile(rig_->cacheFolder + "/bad/" + name)),
                  "uploadscreen");
        EXPECT_TRUE(operationRecorded(
            "upload_screen|screenshot missing (log_time=" + std::to_string(t) + ")"))
            << ::testing::PrintToString(operations_.items());
        ASSERT_TRUE(storedAt(t));
        EXPECT_FALSE(storedAt(t)->imagesUploaded);
    }
    EXPECT_EQ(rig_->uploader.attempts(), 1);
}

TEST_F(CacheSenderDevServiceTest, AuxiliaryScreenshotIsUploadedAndLeavesTheCache) {
    const int64_t t = kFirstSlot + 123;
    ASSERT_TRUE(SystemFileIo().writeAtomically(
        AuxiliaryRequestFilePath(rig_->cacheFolder, "12", t),
        AuxiliaryUploadDocument({"12", "34", std::to_string(t), std::to_string(t + 1)})));
    ASSERT_TRUE(SystemFileIo().writeAtomically(ScreenshotPath(rig_->imageFolder, t), "auxiliary"));
    rig_->sender.runPass();

    EXPECT_TRUE(rig_->cacheFiles().empty());
    auto store = loggedTime();
    ASSERT_TRUE(store);
    const std::vector<dev::AuxiliaryImage> images = store->auxiliaryImagesOf("12");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].fileId, "12_" + std::to_string(t));
    EXPECT_EQ(images[0].projectId, "34");
    EXPECT_EQ(formObject("auxiliary_12_" + std::to_string(t) + ".jpg"), "auxiliary");
    EXPECT_TRUE(storedRecords().empty());
}

TEST_F(CacheSenderDevServiceTest, SenderThreadSendsWhenWoken) {
    write({.logTime = kFirstSlot});
    rig_->sender.start();
    rig_->sender.wakeUp();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!rig_->cacheFiles().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    rig_->sender.stop();
    expectDelivered(kFirstSlot);
}

// A loopback port that takes connections and never answers.
class SilentListener {
  public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentListener() { ::close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = -1;
};

// A stop ends the sender's sleep and its running upload at once; the accepted record was
// rewritten as its upload request first, so the next sender uploads it.
TEST_F(CacheSenderDevServiceTest, StopInTheMiddleOfAnUploadLosesNothing) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    auto stalling = std::make_unique<CacheSenderRig>(
        test::CacheSenderRigParts{folder_ / "data", sessionServices(), session_.userId(),
                                  login().target(), state_, operations_, silent.port()});
    write({.logTime = kFirstSlot});
    stalling->sender.start();
    stalling->sender.wakeUp();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (stalling->uploader.attempts() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(stalling->uploader.attempts(), 1);
    stalling->sender.stop();
    EXPECT_EQ(stalling->uploader.uploaded(), 0);
    EXPECT_EQ(ActionOf(requestText(kFirstSlot)), "uploadscreen");
    ASSERT_TRUE(storedAt(kFirstSlot));
    EXPECT_FALSE(storedAt(kFirstSlot)->imagesUploaded);

    rig_->sender.runPass();
    expectDelivered(kFirstSlot);
    EXPECT_EQ(storedAt(kFirstSlot)->timesReceived, 1);
}

}  // namespace
}  // namespace tx
