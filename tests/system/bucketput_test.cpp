// The direct storage uploader run as a program, as the client runs it: its arguments and standard
// input, the token, the status file, its log, every way an upload fails, and the objects it leaves
// in two independent S3 servers (the development service and s3rver), read back with boto3.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devservice/object_store.h"
#include "protocol/deployment_settings.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"
#include "tests/system/support/s3rver_process.h"

namespace tx {
namespace {

constexpr const char* kAccessKeyId = "AKIDBUCKETPUT";
constexpr const char* kSecretKey = "bucket/Put+secret=Key";
constexpr const char* kTokenKey = "00112233445566778899aabbccddeeff0011223344556677";
constexpr const char* kTokenIv = "0102030405060708";
constexpr const char* kAuthToken = "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3";
constexpr const char* kLogTime = "1781000400";
constexpr const char* kParseFailure =
    "Parse the parameters of command line failed, does not match requirement.\n";

constexpr const char* kSeed = R"([service]
storage_access_key_id = AKIDBUCKETPUT
storage_secret_key = bucket/Put+secret=Key
storage_token_key = 00112233445566778899aabbccddeeff0011223344556677
storage_token_iv = 0102030405060708

[user]
id = 12
name = alice
password = pw
)";

std::string Program() {
    return std::string(TX_APP_FOLDER) + "bucketput";
}

std::string HexOf(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0x0f];
    }
    return hex;
}

// `plain` (whole 8-byte blocks) encrypted by the openssl command, not by the project's code.
std::string OpensslToken(const std::string& plain, const test::TempFolder& scratch,
                         const std::string& keyHex = kTokenKey,
                         const std::string& ivHex = kTokenIv) {
    const std::string in = scratch.write("token.plain", plain);
    const std::string out = scratch / "token.bin";
    const int code = test::RunProgram(
        "/usr/bin/openssl",
        {"enc", "-des-ede3-cbc", "-nopad", "-K", keyHex, "-iv", ivHex, "-in", in, "-out", out});
    EXPECT_EQ(code, 0) << plain;
    return HexOf(test::ReadWholeFile(out));
}

// The token of a key pair, filled with "=" to whole blocks as the service fills it.
std::string TokenOf(const std::string& keyId, const std::string& secret,
                    const test::TempFolder& scratch, const std::string& keyHex = kTokenKey,
                    const std::string& ivHex = kTokenIv) {
    std::string plain = keyId + "+++++" + secret + "=====";
    plain.append((8 - plain.size() % 8) % 8, '=');
    return OpensslToken(plain, scratch, keyHex, ivHex);
}

// `text` filled with `fill` to whole 8-byte blocks.
std::string Padded(std::string text, char fill) {
    text.append((8 - text.size() % 8) % 8, fill);
    return text;
}

std::string TodayLogName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[40] = {};
    std::strftime(name, sizeof name, "txclient_up.%Y%m%d.log", &local);
    return name;
}

// Image bytes of each kind the sniffing tells apart, each a little different per slot.
std::string JpegBytes(const std::string& salt) {
    return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + salt + std::string(300, '\x7f');
}
std::string PngBytes(const std::string& salt) {
    return std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16) + salt +
           std::string(90, '\x01');
}

// The messages of the log's lines, without their "[info]date time " prefix; lines that continue
// a message (the parameter dump) as they are.
std::vector<std::string> LogMessages(const std::string& log) {
    static const std::regex prefix(R"(^\[info\]\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{6} )");
    std::vector<std::string> messages;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        messages.push_back(std::regex_search(line, match, prefix) ? match.suffix().str() : line);
    }
    return messages;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The development service over HTTPS, shared by the tests of a suite; each test uses screen ids
// of its own and clears the faults.
class DevService {
  public:
    DevService() {
        const int port = test::FreeLoopbackPort();
        const int securePort = test::FreeLoopbackPort();
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice",
            std::vector<std::string>{
                "--http", std::to_string(port), "--https", std::to_string(securePort), "--seed",
                folder_.write("seed.ini", kSeed), "--db", folder_ / "service.db"},
            folder_ / "output.txt");
        ready_ = service_->waitUntilReady(port);
        port_ = port;
        securePort_ = securePort;
    }

    bool ready() const { return ready_; }
    std::string output() const { return test::ReadWholeFile(folder_ / "output.txt"); }
    std::string secureAddress() const { return "https://127.0.0.1:" + std::to_string(securePort_); }
    std::string certificate() const { return folder_ / "service.db.cert.pem"; }

    void addFault(const std::string& fields) {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Post("/devservice/faults", fields, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply && reply->status == 200) << fields;
    }
    void clearFaults() { addFault("clear=1"); }

    std::optional<dev::StoredObject> object(const std::string& bucket, const std::string& key) {
        auto store = dev::ObjectStore::Open(folder_ / "service.db");
        return store ? (*store)->get(bucket, key) : std::nullopt;
    }

  private:
    test::TempFolder folder_;
    std::unique_ptr<test::DevServiceProcess> service_;
    bool ready_ = false;
    int port_ = -1;
    int securePort_ = -1;
};

class BucketputTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { service_ = new DevService(); }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(service_->ready()) << service_->output();
        images_ = folder_ / "snaps_repo";
        logs_ = folder_ / "data";
        std::filesystem::create_directories(images_);
        std::filesystem::create_directories(logs_);
        newSlot();
    }

    // A slot of its own for the next run: a new screen id, all three images, no status file, no
    // log of today and no fault.
    void newSlot() {
        service_->clearFaults();
        screenId_ = std::to_string(++lastScreenId_);
        std::filesystem::remove(statusFile());
        std::filesystem::remove(logs_ + "/" + TodayLogName());
        screenshot_ = JpegBytes("screen" + screenId_);
        thumbnail_ = JpegBytes("thumb" + screenId_);
        webcam_ = PngBytes("video" + screenId_);
        folder_.write("snaps_repo/screen_" + std::string(kLogTime) + ".jpg", screenshot_);
        folder_.write("snaps_repo/screen_" + std::string(kLogTime) + "_thumb.jpg", thumbnail_);
        folder_.write("snaps_repo/video_" + std::string(kLogTime) + ".jpg", webcam_);
    }

    // The client's thirteen arguments with the literal token.
    std::vector<std::string> arguments(const std::string& token) const {
        return {token,    kAuthToken,   "tx-shots-0", "tx-shots-1", "tx-shots-2", "12", screenId_,
                kLogTime, "0x1c291ca3", "1",          "0",          images_,      logs_};
    }

    std::vector<std::string> environment(const std::string& endpoint = {}) const {
        std::vector<std::string> entries{
            "PATH=/usr/bin:/bin",
            "TEMBRIX_STORAGE_ENDPOINT=" + (endpoint.empty() ? service_->secureAddress() : endpoint),
            "TEMBRIX_STORAGE_CA_FILE=" + service_->certificate(),
            std::string("TEMBRIX_STORAGE_TOKEN_KEY=") + kTokenKey,
            std::string("TEMBRIX_STORAGE_TOKEN_IV=") + kTokenIv};
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ"}) {
            if (const char* value = std::getenv(name)) {
                entries.push_back(std::string(name) + "=" + value);
            }
        }
        return entries;
    }

    std::string token() const { return TokenOf(kAccessKeyId, kSecretKey, scratch_); }

    test::ProgramRun run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::optional<std::string>& input = std::string()) {
        return test::RunCapturingOutput(Program(), args, scratch_, env, input);
    }

    std::string statusFile() const { return images_ + "/success_" + kLogTime + ".log"; }
    std::string log() const { return test::ReadWholeFile(logs_ + "/" + TodayLogName()); }
    std::optional<dev::StoredObject> object(const std::string& bucket, const std::string& key) {
        return service_->object(bucket, key);
    }
    std::string screenKey() const { return "screen_" + screenId_ + ".jpg"; }
    std::string thumbKey() const { return "screen_thumb_" + screenId_ + ".jpg"; }
    std::string videoKey() const { return "video_" + screenId_ + ".jpg"; }

    static DevService* service_;
    static inline int lastScreenId_ = 9000;

    test::TempFolder folder_;
    test::TempFolder scratch_;
    std::string screenId_;
    std::string images_;
    std::string logs_;
    std::string screenshot_;
    std::string thumbnail_;
    std::string webcam_;
};

DevService* BucketputTest::service_ = nullptr;

TEST_F(BucketputTest, PutsTheThreeImagesWithTheirContentTypesAndLeavesTheStatusFile) {
    const test::ProgramRun result = run(arguments(token()), environment());

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "Program desc: [bucketput version 1.0.20230604]\n");
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "1");
    struct Expected {
        const char* bucket;
        std::string key;
        const std::string& bytes;
        const char* contentType;
    };
    for (const Expected& e : {Expected{"tx-shots-1", screenKey(), screenshot_, "image/jpeg"},
                              Expected{"tx-shots-2", thumbKey(), thumbnail_, "image/jpeg"},
                              Expected{"tx-shots-2", videoKey(), webcam_, "image/png"}}) {
        const std::optional<dev::StoredObject> stored = object(e.bucket, e.key);
        ASSERT_TRUE(stored) << e.bucket << "/" << e.key;
        EXPECT_EQ(stored->bytes, e.bytes) << e.key;
        EXPECT_EQ(stored->contentType, e.contentType) << e.key;
    }
    EXPECT_FALSE(object("tx-shots-0", screenKey()));
    EXPECT_FALSE(object("tx-shots-1", thumbKey()));
}

TEST_F(BucketputTest, LogHoldsEveryStepInOrderWithItsDateAndTime) {
    ASSERT_EQ(run(arguments(token()), environment()).exitCode, 0);

    const std::string text = log();
    std::istringstream lines(text);
    std::string line;
    static const std::regex format(
        R"(^(\[info\]\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{6} .*|\t.*|)$)");
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, format)) << line;
    }
    const std::vector<std::string> messages = LogMessages(text);
    const std::regex response(R"(upload file to S3 - response HTTP 200, ETag "[0-9a-f]{32}")");
    const std::vector<std::string> expected{
        "Purge log files",
        "[bucketput version 1.0.20230604]",
        "Command Line Parameter: ",
        "\tS3TokenString: ***",
        "\tAuthToken: ***",
        "\tUserID: 12",
        "\tScreenID: " + screenId_,
        std::string("\tLogTime: ") + kLogTime,
        "\tFileCRC: 0x1c291ca3",
        "\tIsLogging: true",
        "\tIsTrace: false",
        "\tImagePath: " + images_ + "/",
        "\tLogPath: " + logs_ + "/",
        "parse token success",
        "RESPONSE",
        "Upload screenshot image file(" + screenKey() + ") success",
        "RESPONSE",
        "Upload thumbnail image file(" + thumbKey() + ") success",
        "RESPONSE",
        "Upload video file(" + videoKey() + ") success",
        "Upload files AWS success",
        "End S3 upload process",
        "",
        ""};
    ASSERT_EQ(messages.size(), expected.size()) << text;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == "RESPONSE") {
            EXPECT_TRUE(std::regex_match(messages[i], response)) << messages[i];
        } else {
            EXPECT_EQ(messages[i], expected[i]) << "line " << i;
        }
    }
}

TEST_F(BucketputTest, ArgumentCountsOtherThanThirteenEndBeforeAnyLogOrUpload) {
    std::vector<std::string> all = arguments(token());
    all.push_back("extra");
    for (const size_t count : {size_t{0}, size_t{1}, size_t{12}, size_t{14}}) {
        const std::vector<std::string> some(all.begin(), all.begin() + static_cast<long>(count));
        const test::ProgramRun result = run(some, environment());
        EXPECT_EQ(result.exitCode, 0) << count;
        EXPECT_EQ(result.out, kParseFailure) << count;
        EXPECT_TRUE(std::filesystem::is_empty(logs_)) << count;
        EXPECT_FALSE(test::FileExists(statusFile())) << count;
        EXPECT_FALSE(object("tx-shots-1", screenKey())) << count;
    }
}

TEST_F(BucketputTest, DashArgumentsTakeTheirValuesFromStandardInputInOrder) {
    struct Case {
        const char* what;
        std::vector<size_t> fromInput;  // argument positions given as "-"
        bool allLines;                  // standard input holds a line for every "-"
        bool stored;
    };
    const Case cases[] = {
        {"token", {0}, true, true},
        {"token and authentication token", {0, 1}, true, true},
        {"token, image folder and log folder", {0, 11, 12}, true, true},
        {"a line missing", {0, 1}, false, false},
    };
    for (const Case& c : cases) {
        newSlot();
        std::vector<std::string> args = arguments(token());
        std::string input;
        for (size_t i = 0; i < c.fromInput.size(); ++i) {
            if (c.allLines || i + 1 < c.fromInput.size()) {
                input += args[c.fromInput[i]] + (i % 2 == 0 ? "\n" : "\r\n");
            }
            args[c.fromInput[i]] = "-";
        }
        const test::ProgramRun result = run(args, environment(), input);
        EXPECT_EQ(result.exitCode, 0) << c.what;
        EXPECT_EQ(test::FileExists(statusFile()), c.stored) << c.what << "\n" << result.out;
        EXPECT_EQ(object("tx-shots-1", screenKey()).has_value(), c.stored) << c.what;
        if (!c.stored) {
            EXPECT_EQ(result.out, kParseFailure) << c.what;
            EXPECT_TRUE(std::filesystem::is_empty(logs_)) << c.what;
        }
    }
}

TEST_F(BucketputTest, FolderArgumentsAreCleanedToOneFinalSeparator) {
    std::filesystem::create_directories(folder_ / "other");
    struct Case {
        std::string imageFolder;
        std::string logFolder;
        const char* isLogging;
        const char* isTrace;
    };
    const Case cases[] = {
        {images_, logs_, "1", "0"},
        {images_ + "/", logs_ + "/", "0", "1"},
        {images_ + "//", logs_ + "/./", "yes", "true"},
        {folder_ / "other/../snaps_repo", logs_ + "//", "", "1 "},
    };
    for (const Case& c : cases) {
        newSlot();
        std::vector<std::string> args = arguments(token());
        args[9] = c.isLogging;
        args[10] = c.isTrace;
        args[11] = c.imageFolder;
        args[12] = c.logFolder;
        ASSERT_EQ(run(args, environment()).exitCode, 0);
        EXPECT_EQ(test::ReadWholeFile(statusFile()), "1") << c.imageFolder;
        const std::string text = log();
        EXPECT_TRUE(Contains(text, "\tImagePath: " + images_ + "/\n")) << text;
        EXPECT_TRUE(Contains(text, "\tLogPath: " + logs_ + "/\n")) << text;
        EXPECT_TRUE(Contains(text, std::string("\tIsLogging: ") +
                                       (std::string(c.isLogging) == "1" ? "true" : "false")))
            << text;
        EXPECT_TRUE(Contains(
            text, std::string("\tIsTrace: ") + (std::string(c.isTrace) == "1" ? "true" : "false")))
            << text;
    }
}

TEST_F(BucketputTest, UnusableTokensUploadNothingAndLeaveNoStatusFile) {
    const std::string good = token();
    std::string nonHex = good;
    // The sixth byte: a zero there changes the second block's "+++" on decryption.
    nonHex.replace(10, 2, "zz");
    std::string upper = good;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    struct Case {
        const char* what;
        std::string token;
        bool usable;
        const char* stdoutPart;
    };
    const Case cases[] = {
        {"no =====", OpensslToken(Padded("AKIDBUCKETPUT+++++bucket/Put+secret=Key", '.'), scratch_),
         false, ""},
        {"no +++++",
         OpensslToken(Padded("AKIDBUCKETPUT-----bucket/Put+secret=Key=====", '='), scratch_), false,
         ""},
        {"===== before +++++",
         OpensslToken(Padded("AKID=====BUCKETPUT+++++secret=Key=====", '='), scratch_), false, ""},
        {"not whole blocks", good.substr(0, good.size() - 2), false, ""},
        {"not hexadecimal", nonHex, false, "convert str to hex failed, "},
        {"built-in key while the deployment has its own",
         TokenOf(kAccessKeyId, kSecretKey, scratch_, DeploymentSettings{}.storageTokenKeyHex,
                 DeploymentSettings{}.storageTokenIvHex),
         false, ""},
        {"other secret", TokenOf(kAccessKeyId, "bucket/Put+secret=Kez", scratch_), false, ""},
        {"empty", "", false, ""},
        {"a last odd digit", good + "7", true, ""},
        {"upper-case digits", upper, true, ""},
    };
    for (const Case& c : cases) {
        newSlot();
        const test::ProgramRun result = run(arguments(c.token), environment());
        EXPECT_EQ(result.exitCode, 0) << c.what;
        EXPECT_TRUE(Contains(result.out, c.stdoutPart)) << c.what << "\n" << result.out;
        EXPECT_EQ(test::FileExists(statusFile()), c.usable) << c.what;
        EXPECT_EQ(object("tx-shots-1", screenKey()).has_value(), c.usable) << c.what;
        const std::string text = log();
        if (!c.usable) {
            EXPECT_FALSE(object("tx-shots-2", thumbKey())) << c.what;
            EXPECT_TRUE(Contains(text, " Upload files to AWS failed\n")) << c.what << "\n" << text;
        }
        const bool parsed =
            c.usable || std::string(c.what) == "empty" || std::string(c.what) == "other secret";
        EXPECT_EQ(Contains(text, " parse token success\n"), parsed) << c.what << "\n" << text;
        EXPECT_EQ(Contains(text, " Parse token failed\n"), !parsed) << c.what << "\n" << text;
    }
}

TEST_F(BucketputTest, AFailedScreenshotPutLeavesNoStatusFileAndStopsTheUploads) {
    struct Case {
        const char* what;
        std::string fault;  // for the screenshot's put; empty: none
        bool unreachable;
        const char* logged;
    };
    const Case cases[] = {
        {"refused", "http_status=403", false, "HTTP 403 InjectedFault"},
        {"service error", "http_status=503", false, "HTTP 503 InjectedFault"},
        {"redirect", "http_status=307&next=1", false, "HTTP 307"},
        {"moved", "http_status=301&next=1", false, "HTTP 301"},
        {"dropped connection", "drop=1", false, "(curl error "},
        // The answer comes three times as late as the uploader waits.
        {"time-out", "delay_ms=6000&next=1", false, "(curl error 28)"},
        {"unreachable", "", true, "(curl error 7)"},
    };
    for (const Case& c : cases) {
        newSlot();
        if (!c.fault.empty()) {
            service_->addFault("action=storage&bucket=tx-shots-1&key=" + screenKey() + "&" +
                               c.fault);
        }
        std::vector<std::string> env = environment(
            c.unreachable ? "https://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) : "");
        if (std::string(c.what) == "time-out") {
            env.push_back("TEMBRIX_STORAGE_TIMEOUT=2");
        }
        ASSERT_EQ(run(arguments(token()), env).exitCode, 0) << c.what;

        EXPECT_FALSE(test::FileExists(statusFile())) << c.what;
        EXPECT_FALSE(object("tx-shots-1", screenKey())) << c.what;
        EXPECT_FALSE(object("tx-shots-2", thumbKey())) << c.what;
        const std::string text = log();
        EXPECT_TRUE(Contains(text, " Upload screenshot image file failed, err: ")) << text;
        EXPECT_TRUE(Contains(text, c.logged)) << c.what << "\n" << text;
        EXPECT_TRUE(Contains(text, " Upload files to AWS failed\n")) << text;
        EXPECT_FALSE(Contains(text, "thumbnail")) << text;
        EXPECT_TRUE(Contains(text, " End S3 upload process\n\n\n")) << text;
    }
}

TEST_F(BucketputTest, MissingFilesAndFailedSecondaryPutsFailOnlyTheirOwnImage) {
    struct Case {
        const char* what;
        const char* missing;  // local file removed; empty: none
        bool thumbnailRefused;
        bool stored;
        const char* logged;
    };
    const std::string t = kLogTime;
    const Case cases[] = {
        {"no screenshot", "screen_", false, false,
         " Upload screenshot image file failed, err: open "},
        {"no thumbnail", "thumb", false, true, " Upload thumbnail image file failed, err: open "},
        {"no webcam image", "video_", false, true, " Upload video file failed, err: open "},
        {"thumbnail refused", "", true, true,
         " Upload thumbnail image file failed, err: HTTP 500 InjectedFault"},
    };
    for (const Case& c : cases) {
        newSlot();
        const std::string missing = std::string(c.missing) == "screen_" ? "screen_" + t + ".jpg"
                                    : std::string(c.missing) == "thumb"
                                        ? "screen_" + t + "_thumb.jpg"
                                        : "video_" + t + ".jpg";
        if (std::string(c.missing) != "") {
            std::filesystem::remove(images_ + "/" + missing);
        }
        if (c.thumbnailRefused) {
            service_->addFault("action=storage&bucket=tx-shots-2&key=" + thumbKey() +
                               "&http_status=500");
        }
        const test::ProgramRun result = run(arguments(token()), environment());
        ASSERT_EQ(result.exitCode, 0) << c.what;

        EXPECT_EQ(test::FileExists(statusFile()), c.stored) << c.what;
        const std::string text = log();
        EXPECT_TRUE(Contains(text, c.logged)) << c.what << "\n" << text;
        if (std::string(c.missing) != "") {
            EXPECT_TRUE(Contains(result.out, "open file error: open " + images_ + "/" + missing))
                << result.out;
        }
        EXPECT_EQ(object("tx-shots-1", screenKey()).has_value(), c.stored) << c.what;
        EXPECT_EQ(object("tx-shots-2", thumbKey()).has_value(),
                  c.stored && std::string(c.missing) != "thumb" && !c.thumbnailRefused)
            << c.what;
        EXPECT_EQ(object("tx-shots-2", videoKey()).has_value(),
                  c.stored && std::string(c.missing) != "video_")
            << c.what;
        EXPECT_TRUE(Contains(
            text, c.stored ? " Upload files AWS success\n" : " Upload files to AWS failed\n"))
            << text;
    }
}

TEST_F(BucketputTest, StatusFileIsRewrittenToOneCharacter) {
    test::WriteWholeFile(statusFile(), "old status file content\n");
    ASSERT_EQ(run(arguments(token()), environment()).exitCode, 0);
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "1");
}

TEST_F(BucketputTest, SecretsFromStandardInputStayOffTheCommandLineAndOutOfTheLog) {
    const std::string secretToken = token();
    // The put waits, so the program can be looked at while it runs.
    service_->addFault("action=storage&bucket=tx-shots-1&key=" + screenKey() +
                       "&delay_ms=1500&next=1");
    std::vector<std::string> args = arguments("-");
    args[1] = "-";
    test::SpawnOptions options;
    options.environment = environment();
    options.inputFile = scratch_.write("input", secretToken + "\n" + kAuthToken + "\n");
    options.outputFile = scratch_ / "out";
    options.errorFile = scratch_ / "err";
    test::RunningProgram program(Program(), args, options);
    ASSERT_TRUE(program.started());
    const std::string logFile = logs_ + "/" + TodayLogName();
    while (!Contains(test::ReadWholeFile(logFile), "parse token success") && !program.hasEnded()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const pid_t pid = program.pid();
    ASSERT_GT(pid, 0) << "the program ended before it could be looked at";
    const std::string commandLine =
        test::ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string processEnvironment =
        test::ReadWholeFile("/proc/" + std::to_string(pid) + "/environ");
    EXPECT_EQ(program.wait(), 0);

    EXPECT_TRUE(Contains(commandLine, screenId_)) << "the command line could not be read";
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "1");
    const std::string text = log();
    EXPECT_TRUE(Contains(text, "\tS3TokenString: ***\n\tAuthToken: ***\n")) << text;
    const std::string printed =
        test::ReadWholeFile(scratch_ / "out") + test::ReadWholeFile(scratch_ / "err");
    for (const std::string& secret :
         {secretToken, std::string(kAuthToken), std::string(kSecretKey), std::string(kTokenKey),
          std::string(kTokenIv), secretToken.substr(0, 16)}) {
        EXPECT_FALSE(Contains(commandLine, secret)) << secret;
        EXPECT_FALSE(Contains(text, secret)) << secret;
        EXPECT_FALSE(Contains(printed, secret)) << secret;
    }
    EXPECT_FALSE(Contains(processEnvironment, secretToken));
}

TEST_F(BucketputTest, PurgeKeepsTheTenNewestDailyLogsAndNothingElseIsTouched) {
    std::vector<std::string> old;
    for (int day = 10; day <= 20; ++day) {
        old.push_back("txclient_up.202001" + std::to_string(day) + ".log");
        test::WriteWholeFile(logs_ + "/" + old.back(), "old\n");
    }
    const std::vector<std::string> others{"txclient.20200101.log", "txclient_up.20200101.txt",
                                          "notes.log", "txclient_up."};
    for (const std::string& name : others) {
        test::WriteWholeFile(logs_ + "/" + name, "other\n");
    }
    ASSERT_EQ(run(arguments(token()), environment()).exitCode, 0);

    // Today's log and the eleven old ones make twelve: the two oldest names go.
    EXPECT_FALSE(test::FileExists(logs_ + "/" + old[0]));
    EXPECT_FALSE(test::FileExists(logs_ + "/" + old[1]));
    for (size_t i = 2; i < old.size(); ++i) {
        EXPECT_TRUE(test::FileExists(logs_ + "/" + old[i])) << old[i];
    }
    EXPECT_TRUE(test::FileExists(logs_ + "/" + TodayLogName()));
    for (const std::string& name : others) {
        EXPECT_TRUE(test::FileExists(logs_ + "/" + name)) << name;
    }
}

TEST_F(BucketputTest, AnUnwritableLogFolderSendsTheLinesToStandardErrorAndStillUploads) {
    const std::vector<std::string> args = [&] {
        std::vector<std::string> a = arguments(token());
        a[12] = folder_ / "no/such/folder";
        return a;
    }();
    const test::ProgramRun result = run(args, environment());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.out, "open log file failed, err:")) << result.out;
    EXPECT_TRUE(Contains(result.err, "Upload files AWS success")) << result.err;
    EXPECT_FALSE(Contains(result.err, "Purge log files")) << result.err;
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "1");
}

// s3rver: another S3 server that checks Signature V4, with the built-in token key; the objects
// are read back with boto3.
class BucketputS3rverTest : public BucketputTest {
  protected:
    void SetUp() override {
        const std::string unavailable = test::S3rverProcess::Unavailable();
        if (!unavailable.empty()) {
            GTEST_SKIP() << "s3rver cannot run: " << unavailable;
        }
        BucketputTest::SetUp();
        s3rver_ = std::make_unique<test::S3rverProcess>(folder_ / "s3rver", kAccessKeyId,
                                                        kSecretKey, "tx-shots-1,tx-shots-2");
        ASSERT_GT(s3rver_->port(), 0) << "s3rver did not start";
    }

    std::vector<std::string> s3rverEnvironment() const {
        return {"PATH=/usr/bin:/bin", "TEMBRIX_STORAGE_ENDPOINT=" + s3rver_->address()};
    }

    // The object's content type and bytes as boto3 reads them; the error code when it cannot.
    std::pair<std::string, std::string> readBack(const std::string& bucket,
                                                 const std::string& key) {
        const std::string out = scratch_ / "object";
        std::filesystem::remove(out);
        const test::ProgramRun read = test::RunCapturingOutput(
            "/usr/bin/python3",
            {std::string(TX_SOURCE_DIR) + "/tests/system/support/s3_get_object.py",
             s3rver_->address(), kAccessKeyId, kSecretKey, bucket, key, out},
            scratch_);
        std::string type = read.out;
        while (!type.empty() && type.back() == '\n') {
            type.pop_back();
        }
        return {type, test::ReadWholeFile(out)};
    }

    std::unique_ptr<test::S3rverProcess> s3rver_;
};

TEST_F(BucketputS3rverTest, ObjectsReadBackWithTheirBytesAndContentTypes) {
    const std::string builtInToken =
        TokenOf(kAccessKeyId, kSecretKey, scratch_, DeploymentSettings{}.storageTokenKeyHex,
                DeploymentSettings{}.storageTokenIvHex);
    std::vector<std::string> args = arguments("-");
    const test::ProgramRun result = run(args, s3rverEnvironment(), builtInToken + "\n");
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "1") << log();
    EXPECT_EQ(readBack("tx-shots-1", screenKey()),
              std::make_pair(std::string("image/jpeg"), screenshot_));
    EXPECT_EQ(readBack("tx-shots-2", thumbKey()),
              std::make_pair(std::string("image/jpeg"), thumbnail_));
    EXPECT_EQ(readBack("tx-shots-2", videoKey()),
              std::make_pair(std::string("image/png"), webcam_));
}

TEST_F(BucketputS3rverTest, AWrongSecretIsRefusedBySignature) {
    const std::string wrong =
        TokenOf(kAccessKeyId, "bucket/Put+secret=Kez", scratch_,
                DeploymentSettings{}.storageTokenKeyHex, DeploymentSettings{}.storageTokenIvHex);
    ASSERT_EQ(run(arguments(wrong), s3rverEnvironment()).exitCode, 0);
    EXPECT_FALSE(test::FileExists(statusFile()));
    EXPECT_TRUE(Contains(log(), "HTTP 403 SignatureDoesNotMatch")) << log();
    EXPECT_EQ(readBack("tx-shots-1", screenKey()).first, "NoSuchKey");
}

}  // namespace
}  // namespace tx
