#include "platform/secret_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

namespace tx {
namespace {

class SecretStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!store_->available()) {
            GTEST_SKIP() << "No Secret Service on the session bus: start the tests through "
                            "scripts/with-session-services.sh";
        }
    }
    void TearDown() override {
        for (const char* kind : {"login", "proxy"}) {
            (void)store_->erase(kind, account_);
        }
    }

    std::optional<std::string> lookup(const std::string& kind) {
        auto found = store_->lookup(kind, account_);
        EXPECT_TRUE(found) << found.message();
        return found ? *found : std::nullopt;
    }

    std::unique_ptr<SecretStore> store_ = MakeSystemSecretStore();
    // Unique to this process, so runs never see each other's secrets.
    std::string account_ = "bob-" + std::to_string(getpid()) + "@example.com";
};

TEST_F(SecretStoreTest, StoresOverwritesAndErasesASecret) {
    EXPECT_EQ(lookup("login"), std::nullopt);

    ASSERT_TRUE(store_->store("login", account_, "first secret"));
    EXPECT_EQ(lookup("login"), "first secret");

    ASSERT_TRUE(store_->store("login", account_, "second secret"));
    EXPECT_EQ(lookup("login"), "second secret");

    ASSERT_TRUE(store_->erase("login", account_));
    EXPECT_EQ(lookup("login"), std::nullopt);
}

TEST_F(SecretStoreTest, ErasingAMissingSecretSucceeds) {
    EXPECT_TRUE(store_->erase("login", account_));
}

TEST_F(SecretStoreTest, KindsAndAccountsAreKeptApart) {
    const std::string otherAccount = "alice-" + account_;
    ASSERT_TRUE(store_->store("login", account_, "login secret"));
    ASSERT_TRUE(store_->store("proxy", account_, "proxy secret"));

    EXPECT_EQ(lookup("login"), "login secret");
    EXPECT_EQ(lookup("proxy"), "proxy secret");
    auto other = store_->lookup("login", otherAccount);
    ASSERT_TRUE(other) << other.message();
    EXPECT_EQ(*other, std::nullopt);

    ASSERT_TRUE(store_->erase("proxy", account_));
    EXPECT_EQ(lookup("proxy"), std::nullopt);
    EXPECT_EQ(lookup("login"), "login secret");
}

TEST_F(SecretStoreTest, KeepsNonAsciiTextExactly) {
    const std::string secret = "p\xC3\xA4ss w\xC3\xB6rd \xE2\x82\xAC \xF0\x9F\x94\x91 \"'\\";
    ASSERT_TRUE(store_->store("login", account_, secret));
    EXPECT_EQ(lookup("login"), secret);
}

TEST_F(SecretStoreTest, RefusesTextThatIsNotUtf8WithoutQuotingIt) {
    const Status stored = store_->store("login", account_, "bad \xFF secret");
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.message().find("bad "), std::string::npos) << stored.message();
    EXPECT_EQ(lookup("login"), std::nullopt);
}

}  // namespace
}  // namespace tx
