// The development service's object storage: the signatures it checks, the pre-signed PUT
// addresses `getputurls` hands out, put over HTTPS as the client puts them, and its S3-compatible
// PutObject endpoint spoken to by boto3 as an independent S3 client.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devservice/digests.h"
#include "devservice/object_store.h"
#include "devservice/presigned_address.h"
#include "devservice/service_settings.h"
#include "devservice/signature_v4.h"
#include "foundation/url_encode.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"
#include "tests/system/support/devservice_requests.h"

namespace tx {
namespace {

// The published AWS Signature V4 example of an S3 PUT object.
constexpr const char* kExampleKeyId = "AKIAIOSFODNN7EXAMPLE";
constexpr const char* kExampleSecret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
constexpr std::int64_t kExampleTime = 1369353600;  // 2013-05-24 00:00:00 UTC

dev::SignedRequest ExamplePut() {
    const std::string authorization =
        std::string("AWS4-HMAC-SHA256 Credential=") + kExampleKeyId +
        "/20130524/us-east-1/s3/aws4_request,SignedHeaders=date;host;x-amz-content-sha256;"
        "x-amz-date;x-amz-storage-class,Signature="
        "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd";
    return {"PUT",
            "/test$file.text",
            {{"Host", "examplebucket.s3.amazonaws.com"},
             {"Date", "Fri, 24 May 2013 00:00:00 GMT"},
             {"Authorization", authorization},
             {"x-amz-date", "20130524T000000Z"},
             {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
             {"x-amz-content-sha256",
              "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"}},
            "Welcome to Amazon S3."};
}

// The same key pair and time, signed elsewhere: an unsigned payload, a query to be sorted and
// encoded, an encoded path and header names in mixed case.
dev::SignedRequest UnsignedPayloadPut() {
    return {"PUT",
            "/shots/screen%209.jpg?b=x/y&a=1",
            {{"Host", "127.0.0.1"},
             {"X-Amz-Content-Sha256", "UNSIGNED-PAYLOAD"},
             {"X-Amz-Date", "20130524T000000Z"},
             {"Authorization", std::string("AWS4-HMAC-SHA256 Credential=") + kExampleKeyId +
                                   "/20130524/us-east-1/s3/aws4_request, "
                                   "SignedHeaders=host;x-amz-content-sha256;x-amz-date, "
                                   "Signature=f9bd3423b334dbb73c206668561719d917d53b1b60b267e2"
                                   "0e14a6ae6ef55b10"}},
            "any body"};
}

void SetHeader(dev::SignedRequest& request, const std::string& name, const std::string& value) {
    for (auto& [key, old] : request.headers) {
        if (key == name) {
            old = value;
        }
    }
}

TEST(SignatureV4Test, KnownRequestsPassAndEveryChangeIsRefused) {
    const dev::StorageCredentials credentials{kExampleKeyId, kExampleSecret};
    using Fault = dev::SignatureFault;
    struct Case {
        const char* what;
        dev::SignedRequest request;
        std::int64_t now;
        std::optional<Fault> fault;
        dev::StorageCredentials credentials;
    };
    const auto changed = [](dev::SignedRequest request, auto change) {
        change(request);
        return request;
    };
    const Case cases[] = {
        {"published example", ExamplePut(), kExampleTime, std::nullopt, credentials},
        {"path sent encoded",
         changed(ExamplePut(), [](auto& r) { r.target = "/test%24file.text"; }), kExampleTime,
         std::nullopt, credentials},
        {"unsigned payload", UnsignedPayloadPut(), kExampleTime, std::nullopt, credentials},
        {"14 minutes late", ExamplePut(), kExampleTime + 14 * 60, std::nullopt, credentials},
        {"16 minutes late", ExamplePut(), kExampleTime + 16 * 60, Fault::TimeSkewed, credentials},
        {"16 minutes early", ExamplePut(), kExampleTime - 16 * 60, Fault::TimeSkewed, credentials},
        {"other body", changed(ExamplePut(), [](auto& r) { r.body = "Welcome to Amazon S4."; }),
         kExampleTime, Fault::PayloadHashMismatch, credentials},
        {"signed header changed",
         changed(ExamplePut(), [](auto& r) { SetHeader(r, "x-amz-storage-class", "STANDARD"); }),
         kExampleTime, Fault::SignatureMismatch, credentials},
        {"other path", changed(ExamplePut(), [](auto& r) { r.target = "/test$file.txt"; }),
         kExampleTime, Fault::SignatureMismatch, credentials},
        {"other query",
         changed(UnsignedPayloadPut(), [](auto& r) { r.target = "/shots/screen%209.jpg?a=1"; }),
         kExampleTime, Fault::SignatureMismatch, credentials},
        {"signed header missing",
         changed(ExamplePut(), [](auto& r) { r.headers.erase(r.headers.begin() + 1); }),
         kExampleTime, Fault::SignatureMismatch, credentials},
        {"other secret",
         ExamplePut(),
         kExampleTime,
         Fault::SignatureMismatch,
         {kExampleKeyId, "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEX"}},
        {"other key id",
         ExamplePut(),
         kExampleTime,
         Fault::UnknownAccessKey,
         {"AKIAIOSFODNN7EXAMPLF", kExampleSecret}},
        {"streamed payload",
         changed(ExamplePut(),
                 [](auto& r) {
                     SetHeader(r, "x-amz-content-sha256", "STREAMING-AWS4-HMAC-SHA256-PAYLOAD");
                 }),
         kExampleTime, Fault::UnusablePayloadHash, credentials},
        {"no authorization",
         changed(ExamplePut(), [](auto& r) { r.headers.erase(r.headers.begin() + 2); }),
         kExampleTime, Fault::MissingAuthentication, credentials},
        {"no date", changed(ExamplePut(), [](auto& r) { r.headers.erase(r.headers.begin() + 3); }),
         kExampleTime, Fault::MissingAuthentication, credentials},
        {"date outside the scope",
         changed(ExamplePut(), [](auto& r) { SetHeader(r, "x-amz-date", "20130525T000000Z"); }),
         kExampleTime, Fault::MalformedAuthorization, credentials},
        {"other algorithm",
         changed(ExamplePut(),
                 [](auto& r) {
                     SetHeader(r, "Authorization",
                               "AWS " + std::string(kExampleKeyId) + ":c2lnbmF0dXJl");
                 }),
         kExampleTime, Fault::MalformedAuthorization, credentials},
        {"scope of another service",
         changed(ExamplePut(),
                 [](auto& r) {
                     SetHeader(r, "Authorization",
                               std::string("AWS4-HMAC-SHA256 Credential=") + kExampleKeyId +
                                   "/20130524/us-east-1/ec2/aws4_request,SignedHeaders=host,"
                                   "Signature=00");
                 }),
         kExampleTime, Fault::MalformedAuthorization, credentials},
    };
    for (const Case& c : cases) {
        const Status verified = dev::VerifySignatureV4(c.request, c.credentials, c.now);
        if (!c.fault) {
            EXPECT_TRUE(verified) << c.what << ": " << verified.message();
        } else {
            ASSERT_FALSE(verified) << c.what;
            EXPECT_EQ(dev::FaultOf(verified), *c.fault) << c.what << ": " << verified.message();
        }
    }
}

TEST(PresignedAddressTest, AddressCarriesTheSignatureOfItsObjectAndTime) {
    EXPECT_EQ(dev::PresignedPutAddress("https://127.0.0.1:8443/", "tx shots", "a/b.jpg", 1700000000,
                                       "txdev/secret/key/0000000000000000000000"),
              "https://127.0.0.1:8443/storage/tx%20shots/a/b.jpg?Expires=1700000000&Signature="
              "022f8f49ee8091ad39c7edf516456854519883b1b215a248e1ac604b54e945d0");
    EXPECT_EQ(dev::PresignedPutAddress("http://h", "b", "k", 100, "s"),
              "http://h/storage/b/k?Expires=100&Signature="
              "bcae2ed61d3142163d6b2aca3e35d1c7b8a25c4433d16a10c7404500343001d8");
}

TEST(PresignedAddressTest, CheckAcceptsOnlyItsObjectUntilItExpires) {
    const std::string signature =
        "bcae2ed61d3142163d6b2aca3e35d1c7b8a25c4433d16a10c7404500343001d8";
    using Fault = dev::PresignedFault;
    struct Case {
        const char* what;
        const char* bucket;
        const char* key;
        const char* expires;
        std::string signature;
        std::int64_t now;
        std::optional<Fault> fault;
    };
    const Case cases[] = {
        {"before it expires", "b", "k", "100", signature, 99, std::nullopt},
        {"the second it expires", "b", "k", "100", signature, 100, std::nullopt},
        {"a second later", "b", "k", "100", signature, 101, Fault::Expired},
        {"other key", "b", "k2", "100", signature, 99, Fault::BadSignature},
        {"other bucket", "c", "k", "100", signature, 99, Fault::BadSignature},
        {"later expiry", "b", "k", "1000", signature, 99, Fault::BadSignature},
        {"upper-case signature", "b", "k", "100",
         "BCAE2ED61D3142163D6B2ACA3E35D1C7B8A25C4433D16A10C7404500343001D8", 99,
         Fault::BadSignature},
        {"no signature", "b", "k", "100", "", 99, Fault::Unsigned},
        {"no expiry", "b", "k", "", signature, 99, Fault::Unsigned},
        {"negative expiry", "b", "k", "-100", signature, -200, Fault::Unsigned},
    };
    for (const Case& c : cases) {
        const Status checked =
            dev::CheckPresignedPut(c.bucket, c.key, c.expires, c.signature, c.now, "s");
        if (!c.fault) {
            EXPECT_TRUE(checked) << c.what << ": " << checked.message();
        } else {
            ASSERT_FALSE(checked) << c.what;
            EXPECT_EQ(dev::PresignedFaultOf(checked), *c.fault) << c.what;
        }
    }
}

constexpr const char* kMarker = "[testmk]";
constexpr const char* kUserName = "alice@example.com";
constexpr const char* kPassword = "pw";
constexpr const char* kShots = "shots-one";
constexpr const char* kOthers = "shots-two";

constexpr const char* kSeed = R"([options]
bucketName1 = shots-one
bucketName2 = shots-two

[user]
id = 12
name = alice@example.com
password = pw

[project]
id = 34
name = Web Site
)";

// An image as a client would put it: binary, with zero bytes.
const std::string kImage("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\xFF\xD9", 14);

// The scheme, host and port of `address`, and its path with the query.
std::pair<std::string, std::string> SplitAddress(const std::string& address) {
    const size_t path = address.find('/', address.find("://") + 3);
    return {address.substr(0, path), address.substr(path)};
}

// The current time in the x-amz-date form.
std::string AmzDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

class DevServiceStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        httpPort_ = test::FreeLoopbackPort();
        httpsPort_ = test::FreeLoopbackPort();
        const std::vector<std::string> arguments{"--http",         std::to_string(httpPort_),
                                                 "--https",        std::to_string(httpsPort_),
                                                 "--seed",         folder_.write("seed.ini", kSeed),
                                                 "--db",           folder_ / "service.db",
                                                 "--login-marker", kMarker};
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, folder_ / "output.txt");
        ASSERT_TRUE(service_->waitUntilReady(httpPort_))
            << test::ReadWholeFile(folder_ / "output.txt");
        auto objects = dev::ObjectStore::Open(folder_ / "service.db");
        ASSERT_TRUE(objects) << objects.message();
        objects_ = std::move(objects).value();
    }

    std::string post(const std::string& body) {
        httplib::Client client("127.0.0.1", httpPort_);
        auto reply = client.Post("/vud3/dispatcher.php", body, "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? reply->body : "no reply";
    }

    // The put addresses of screen record `recordId` as the client reads them from the reply.
    std::array<std::string, 3> putAddresses(const std::string& recordId) {
        const std::string login =
            post(test::LoginBody(kMarker, kUserName, kPassword, test::NowText()));
        const std::string key = test::SigningKeyOf(kMarker, login, kUserName, kPassword);
        const std::string reply = post(
            "action=getputurls&mytime=" + test::NowText() + "&screenrecordid=" + recordId +
            "&userid=12&auth=" +
            test::Hmac("action=getputurls&userid=12&screenrecordid=" + recordId, key) + "&none=1");
        EXPECT_EQ(test::Field(reply, "statuscode"), "1") << reply;
        std::array<std::string, 3> addresses;
        for (size_t i = 0; i < addresses.size(); ++i) {
            addresses[i] =
                CURLEncode::UrlDecode(test::Field(reply, "puturl_" + std::to_string(i + 1)));
        }
        return addresses;
    }

    // PUTs `body` to `address` (certificate check off, as for any self-signed test service).
    httplib::Result put(const std::string& address, const std::string& body,
                        const char* contentType = "JPG") {
        const auto [origin, target] = SplitAddress(address);
        httplib::Client client(origin);
        client.enable_server_certificate_verification(false);
        return client.Put(target.c_str(), body, contentType);
    }

    // Runs boto3's put_object against the S3 endpoint; the error code it reports, empty when the
    // object was stored.
    std::string s3Put(const std::string& accessKey, const std::string& secret,
                      const std::string& bucket, const std::string& key,
                      const std::string& contentType) {
        const std::string script =
            std::string(TX_SOURCE_DIR) + "/tests/system/support/s3_put_object.py";
        EXPECT_TRUE(std::filesystem::exists(script)) << script;
        const std::string errorFile = folder_ / "s3-error.txt";
        std::filesystem::remove(errorFile);
        const int exitCode = test::RunProgram(
            "/usr/bin/python3", {script, "http://127.0.0.1:" + std::to_string(httpPort_), accessKey,
                                 secret, bucket, key, folder_.write("image.jpg", kImage),
                                 "--content-type", contentType, "--error-file", errorFile});
        const std::string error = test::ReadWholeFile(errorFile);
        EXPECT_EQ(exitCode == 0, error.empty()) << exitCode << " " << error;
        return exitCode == 0   ? std::string()
               : error.empty() ? "exit " + std::to_string(exitCode)
                               : error;
    }

    bool nothingStored() const {
        return objects_->keys(kShots).empty() && objects_->keys(kOthers).empty();
    }

    test::TempFolder folder_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::unique_ptr<test::DevServiceProcess> service_;
    std::unique_ptr<dev::ObjectStore> objects_;
};

TEST_F(DevServiceStorageTest, PutAddressesOfAScreenRecordStoreItsThreeImagesOverHttps) {
    const std::array<std::string, 3> addresses = putAddresses("9");
    struct Expected {
        const char* bucket;
        const char* key;
    };
    const Expected expected[] = {
        {kShots, "screen_9.jpg"}, {kOthers, "screen_thumb_9.jpg"}, {kOthers, "video_9.jpg"}};
    for (size_t i = 0; i < addresses.size(); ++i) {
        const std::string start = "https://127.0.0.1:" + std::to_string(httpsPort_) + "/storage/" +
                                  expected[i].bucket + "/" + expected[i].key + "?Expires=";
        EXPECT_EQ(addresses[i].rfind(start, 0), 0u) << addresses[i];
        const std::string image = kImage + std::to_string(i);
        auto reply = put(addresses[i], image);
        ASSERT_TRUE(reply) << addresses[i];
        EXPECT_EQ(reply->status, 200) << reply->body;
        EXPECT_EQ(reply->get_header_value("ETag"), "\"" + dev::Md5Hex(image) + "\"");
        const std::optional<dev::StoredObject> stored =
            objects_->get(expected[i].bucket, expected[i].key);
        ASSERT_TRUE(stored) << expected[i].key;
        EXPECT_EQ(stored->bytes, image);
        EXPECT_EQ(stored->contentType, "JPG");
    }
}

TEST_F(DevServiceStorageTest, PutsThatDoNotFitTheirAddressAreRefusedAndStoreNothing) {
    const std::string address = putAddresses("9")[0];
    const std::string secret = dev::ServiceSettings{}.storageSecretKey;
    const std::string httpsBase = "https://127.0.0.1:" + std::to_string(httpsPort_);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = address;
        return changed.replace(changed.find(from), from.size(), to);
    };
    const size_t signature = address.find("Signature=") + 10;
    std::string wrongSignature = address;
    wrongSignature[signature] = wrongSignature[signature] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string address;
        const char* code;
    };
    const Case cases[] = {
        {"wrong signature", wrongSignature, "SignatureDoesNotMatch"},
        {"other key", replaced("screen_9.jpg", "screen_8.jpg"), "SignatureDoesNotMatch"},
        {"other bucket", replaced(kShots, kOthers), "SignatureDoesNotMatch"},
        {"later expiry", replaced("Expires=", "Expires=1"), "SignatureDoesNotMatch"},
        {"no signature", address.substr(0, address.find("&Signature=")), "AccessDenied"},
        {"expired",
         dev::PresignedPutAddress(httpsBase, kShots, "screen_9.jpg",
                                  std::stoll(test::NowText()) - 1, secret),
         "AccessDenied"},
    };
    for (const Case& c : cases) {
        auto reply = put(c.address, kImage);
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, 403) << c.what << ": " << reply->body;
        EXPECT_NE(reply->body.find(std::string("<Code>") + c.code + "</Code>"), std::string::npos)
            << c.what << ": " << reply->body;
    }
    EXPECT_TRUE(nothingStored());
}

TEST_F(DevServiceStorageTest, Boto3PutObjectIsStoredWithItsBytesAndContentType) {
    const std::string secret = dev::ServiceSettings{}.storageSecretKey;
    const std::string keyId = dev::ServiceSettings{}.storageAccessKeyId;
    // Keys the client must escape: a space, "+", "$" and a folder.
    const char* keys[] = {"screen_9.jpg", "shots/screen 9+$1.jpg"};
    for (const char* key : keys) {
        EXPECT_EQ(s3Put(keyId, secret, kShots, key, "image/jpeg"), "") << key;
        const std::optional<dev::StoredObject> stored = objects_->get(kShots, key);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->bytes, kImage) << key;
        EXPECT_EQ(stored->contentType, "image/jpeg") << key;
    }
}

TEST_F(DevServiceStorageTest, Boto3WithWrongCredentialsIsRefused) {
    const dev::ServiceSettings settings;
    struct Case {
        std::string keyId;
        std::string secret;
        const char* code;
    };
    const Case cases[] = {
        {settings.storageAccessKeyId, settings.storageSecretKey + "x", "SignatureDoesNotMatch"},
        {"TXDEVACCESSKEY000002", settings.storageSecretKey, "InvalidAccessKeyId"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s3Put(c.keyId, c.secret, kShots, "screen_9.jpg", "image/jpeg"), c.code);
    }
    EXPECT_TRUE(nothingStored());
}

// Requests that fail before their signature counts, so that each refusal shows its own code.
TEST_F(DevServiceStorageTest, S3RefusalsCarryTheirStatusAndErrorCode) {
    const std::string keyId = dev::ServiceSettings{}.storageAccessKeyId;
    const std::string date = AmzDateNow();
    const auto authorization = [&](const std::string& id, const std::string& day) {
        return "AWS4-HMAC-SHA256 Credential=" + id + "/" + day +
               "/us-east-1/s3/aws4_request, SignedHeaders=host;x-amz-content-sha256;x-amz-date, "
               "Signature=" +
               std::string(64, '0');
    };
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
        const char* code;
    };
    const std::string bodyHash = dev::Sha256Hex(kImage);
    const Case cases[] = {
        {"no authorization",
         {{"x-amz-date", date}, {"x-amz-content-sha256", bodyHash}},
         403,
         "AccessDenied"},
        {"garbled authorization",
         {{"Authorization", "AWS4-HMAC-SHA256 Credential"},
          {"x-amz-date", date},
          {"x-amz-content-sha256", bodyHash}},
         400,
         "AuthorizationHeaderMalformed"},
        {"unknown key",
         {{"Authorization", authorization("TXDEVACCESSKEY000002", date.substr(0, 8))},
          {"x-amz-date", date},
          {"x-amz-content-sha256", bodyHash}},
         403,
         "InvalidAccessKeyId"},
        {"years old",
         {{"Authorization", authorization(keyId, "20130524")},
          {"x-amz-date", "20130524T000000Z"},
          {"x-amz-content-sha256", bodyHash}},
         403,
         "RequestTimeTooSkewed"},
        {"hash of another body",
         {{"Authorization", authorization(keyId, date.substr(0, 8))},
          {"x-amz-date", date},
          {"x-amz-content-sha256", dev::Sha256Hex("other")}},
         400,
         "XAmzContentSHA256Mismatch"},
        {"wrong signature",
         {{"Authorization", authorization(keyId, date.substr(0, 8))},
          {"x-amz-date", date},
          {"x-amz-content-sha256", bodyHash}},
         403,
         "SignatureDoesNotMatch"},
    };
    httplib::Client client("127.0.0.1", httpPort_);
    for (const Case& c : cases) {
        auto reply = client.Put("/shots-one/screen_9.jpg", c.headers, kImage, "image/jpeg");
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what << ": " << reply->body;
        EXPECT_NE(reply->body.find(std::string("<Code>") + c.code + "</Code>"), std::string::npos)
            << c.what << ": " << reply->body;
    }
    EXPECT_TRUE(nothingStored());
}

}  // namespace
}  // namespace tx
