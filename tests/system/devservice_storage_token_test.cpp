// The storage key the development service hands out is a token the direct storage uploader can
// decrypt: checked here with the openssl command, not with the service's code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/storage_key_style.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"
#include "tests/system/support/devservice_requests.h"

namespace tx {
namespace {

using test::Field;

constexpr const char* kMarker = "[testmk]";
constexpr const char* kTokenKey = "00112233445566778899aabbccddeeff0011223344556677";
constexpr const char* kTokenIv = "0102030405060708";

constexpr const char* kSeed = R"([service]
storage_access_key_id = AKIDTEST
storage_secret_key = secret/Key+123
storage_token_key = 00112233445566778899aabbccddeeff0011223344556677
storage_token_iv = 0102030405060708

[user]
id = 12
name = alice
password = pw
sssc_style = 3
)";

std::string Bytes(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

TEST(DevServiceStorageTokenTest, TokenDecryptsToTheStorageCredentials) {
    test::TempFolder folder;
    const int port = test::FreeLoopbackPort();
    test::DevServiceProcess service(
        std::string(TX_APP_FOLDER) + "txdevservice",
        {"--http", std::to_string(port), "--seed", folder.write("seed.ini", kSeed), "--db",
         folder / "service.db", "--login-marker", kMarker},
        folder / "output.txt");
    ASSERT_TRUE(service.waitUntilReady(port)) << test::ReadWholeFile(folder / "output.txt");
    httplib::Client client("127.0.0.1", port);
    auto post = [&](const std::string& body) {
        auto reply = client.Post("/vud3/dispatcher.php", body, "application/x-www-form-urlencoded");
        return reply ? reply->body : std::string("no reply");
    };
    const std::string login = post(test::LoginBody(kMarker, "alice", "pw", test::NowText()));
    ASSERT_EQ(Field(login, "statuscode"), "1") << login;
    const std::string key = test::SigningKeyOf(kMarker, login, "alice", "pw");
    const std::string now = test::NowText();
    const std::string reply =
        post("action=getsssc&build=Build%2B1%252E6%252E20260920&mytime=" + now +
             "&userid=12&version=1%2E6&auth=" +
             test::Hmac("action=getsssc&userid=12&mytime=" + now, key) + "&none=1");
    ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;

    const std::string token = DecodeStorageKey("3", Field(reply, "bucketKey"), "12", now);
    ASSERT_EQ(token.size() % 16, 0u) << token;
    folder.write("token.bin", Bytes(token));
    ASSERT_EQ(test::RunProgram("/usr/bin/openssl",
                               {"enc", "-d", "-des-ede3-cbc", "-nopad", "-K", kTokenKey, "-iv",
                                kTokenIv, "-in", folder / "token.bin", "-out", folder / "plain"}),
              0);
    const std::string plain = test::ReadWholeFile(folder / "plain");
    EXPECT_EQ(plain.rfind("AKIDTEST+++++secret/Key+123=====", 0), 0u) << plain;
    EXPECT_EQ(plain.find_first_not_of('=', 32), std::string::npos) << plain;
}

}  // namespace
}  // namespace tx
