#include "foundation/login_info.h"

#include <gtest/gtest.h>

#include "foundation/password_forms.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::MemorySecretStore;
using test::ReadWholeFile;

class LoginInfoTest : public ::testing::Test {
  protected:
    void open(const std::string& content) {
        folder_.write("config.xml", content);
        config_.open(folder_ / "config.xml", folder_ / "none.xml");
    }
    std::string file() const { return ReadWholeFile(folder_ / "config.xml"); }

    static std::string current(const std::string& password) {
        return EncodeCurrentPassword(password, [] { return 'q'; });
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    ConfigStore config_{log_};
    MemorySecretStore secrets_;
};

TEST_F(LoginInfoTest, CurrentFormWinsAndMovesToTheSecretStore) {
    open("<CONFIG><Login UserName=\"bob\" RememberPassword=\"1\" Password=\"" +
         EncodeLegacyPassword("older") + "\" Password2=\"" + current("newer") + "\"/></CONFIG>");
    const LoginInfo info = ReadLoginInfo(config_, secrets_, log_);
    EXPECT_EQ(info.userName, "bob");
    EXPECT_TRUE(info.rememberPassword);
    EXPECT_EQ(info.password, "newer");
    EXPECT_EQ(*secrets_.lookup(kLoginSecretKind, "bob").value(), "newer");
    EXPECT_EQ(file().find(" Password="), std::string::npos) << file();
    EXPECT_EQ(file().find("Password2"), std::string::npos);
    EXPECT_TRUE(log_.contains("Moved the remembered login password to the secret store"));
}

TEST_F(LoginInfoTest, LegacyFormIsReadWhenItIsTheOnlyOne) {
    open("<CONFIG><Login UserName=\"bob\" RememberPassword=\"yes\" Password=\"" +
         EncodeLegacyPassword("older") + "\"/></CONFIG>");
    EXPECT_EQ(ReadLoginInfo(config_, secrets_, log_).password, "older");
    EXPECT_EQ(ReadLoginInfo(config_, secrets_, log_).password, "older") << "from the store now";
}

TEST_F(LoginInfoTest, UntickedBoxLeavesThePasswordEmptyAndDropsOldCopies) {
    open("<CONFIG><Login UserName=\"bob\" RememberPassword=\"0\" Password2=\"" + current("x") +
         "\"/></CONFIG>");
    const LoginInfo info = ReadLoginInfo(config_, secrets_, log_);
    EXPECT_FALSE(info.rememberPassword);
    EXPECT_EQ(info.password, "");
    EXPECT_EQ(secrets_.size(), 0u);
    EXPECT_EQ(file().find("Password2"), std::string::npos);
    EXPECT_FALSE(log_.contains("Moved the remembered")) << "dropped, not moved";
}

TEST_F(LoginInfoTest, WithoutASecretStoreTheOldCopyStaysAndIsStillUsed) {
    MemorySecretStore none(false);
    open("<CONFIG><Login UserName=\"bob\" RememberPassword=\"1\" Password2=\"" + current("kept") +
         "\"/></CONFIG>");
    EXPECT_EQ(ReadLoginInfo(config_, none, log_).password, "kept");
    EXPECT_NE(file().find("Password2"), std::string::npos);
}

TEST_F(LoginInfoTest, SaveRemembersInTheSecretStoreOnlyAndNeverInTheFile) {
    open("<CONFIG/>");
    SaveLoginInfo(config_, secrets_, {"Zoë", true, "s3cret"}, log_);
    EXPECT_EQ(*secrets_.lookup(kLoginSecretKind, "Zoë").value(), "s3cret");
    const std::string text = file();
    EXPECT_NE(text.find("<Login UserName=\"Zo\xC3\xAB\" RememberPassword=\"1\" />"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    for (const std::string& line : log_.lines()) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }

    SaveLoginInfo(config_, secrets_, {"Zoë", false, "s3cret"}, log_);
    EXPECT_FALSE(secrets_.lookup(kLoginSecretKind, "Zoë").value().has_value());
    EXPECT_NE(file().find("RememberPassword=\"0\""), std::string::npos);
}

TEST_F(LoginInfoTest, SaveWithoutASecretStoreLeavesTheOldCopiesInTheFile) {
    MemorySecretStore none(false);
    const std::string legacy = EncodeLegacyPassword("older");
    const std::string newer = current("newer");
    open("<CONFIG><Login UserName=\"bob\" RememberPassword=\"1\" Password=\"" + legacy +
         "\" Password2=\"" + newer + "\"/></CONFIG>");
    SaveLoginInfo(config_, none, {"bob", false, "typed"}, log_);
    const std::string text = file();
    EXPECT_NE(text.find("RememberPassword=\"0\""), std::string::npos) << text;
    EXPECT_NE(text.find(" Password=\"" + legacy + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(" Password2=\"" + newer + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("typed"), std::string::npos);
    EXPECT_EQ(ReadLoginInfo(config_, none, log_).password, "") << "unticked: stays unread";
}

TEST_F(LoginInfoTest, ProxyPasswordMovesOutOfTheFile) {
    open("<CONFIG><Proxy UserName=\"px\" Password=\"" + EncodeLegacyPassword("pp") +
         "\"/></CONFIG>");
    EXPECT_EQ(ReadProxyPassword(config_, secrets_, log_), "pp");
    EXPECT_EQ(*secrets_.lookup(kProxySecretKind, "px").value(), "pp");
    EXPECT_EQ(file().find("Password"), std::string::npos);
    EXPECT_EQ(ReadProxyPassword(config_, secrets_, log_), "pp");

    SaveProxyPassword(config_, secrets_, "", log_);
    EXPECT_EQ(ReadProxyPassword(config_, secrets_, log_), "");
}

}  // namespace
}  // namespace tx
