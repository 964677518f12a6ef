#include "protocol/login_body.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

LoginBodyValues KnownValues() {
    LoginBodyValues values;
    values.userName = "jane.doe@example.com";
    values.myTime = "1790000123";
    values.usePutUrl = true;
    values.token = "0123456789012345678901234567890123456789";
    values.hostName = std::string("desk-7");
    values.osDescription = std::string("Debian GNU/Linux 12 (bookworm) Version 6.1.0 ");
    return values;
}

constexpr const char* kUserBytes =
    "0x6A0x610x6E0x650x2E0x640x6F0x650x400x650x780x610x6D0x700x6C0x650x2E0x630x6F0x6D0x00";

TEST(LoginBodyTest, FieldsInTheirOrderAndEncoding) {
    EXPECT_EQ(BuildLoginBody(KnownValues()),
              std::string("action=login&type=windows&username=jane%2Edoe%40example%2Ecom"
                          "&mytime=1790000123&version=1.6&build=Build+1%2E6%2E20260920"
                          "&use_puturl=1&token=0123456789012345678901234567890123456789"
                          "&branding=tembrix&computername=desk-7"
                          "&os=Debian+GNU%2FLinux+12+%28bookworm%29+Version+6%2E1%2E0+"
                          "&multiupload=1&use_urlencode=1&username2=") +
                  kUserBytes);
}

TEST(LoginBodyTest, SimpleSessionComesJustBeforeTheByteList) {
    LoginBodyValues values = KnownValues();
    values.simpleSession = true;
    const std::string body = BuildLoginBody(values);
    EXPECT_NE(body.find(std::string("&use_urlencode=1&simplesession=1&username2=") + kUserBytes),
              std::string::npos);
    EXPECT_EQ(body.substr(body.size() - std::string(kUserBytes).size()), kUserBytes);
}

TEST(LoginBodyTest, UnknownHostAndSystemAreLeftOutAndPutUrlsOff) {
    LoginBodyValues values = KnownValues();
    values.hostName.reset();
    values.osDescription.reset();
    values.usePutUrl = false;
    const std::string body = BuildLoginBody(values);
    EXPECT_EQ(body.find("computername"), std::string::npos);
    EXPECT_EQ(body.find("&os="), std::string::npos);
    EXPECT_NE(body.find("&use_puturl=0&token="), std::string::npos);
    EXPECT_NE(body.find("&branding=tembrix&multiupload=1"), std::string::npos);
}

TEST(LoginBodyTest, NonAsciiUserNameIsEncodedFromItsUtf8Bytes) {
    LoginBodyValues values = KnownValues();
    values.userName = "Zo\xC3\xAB";
    const std::string body = BuildLoginBody(values);
    EXPECT_NE(body.find("&username=Zo%C3%AB&"), std::string::npos);
    EXPECT_NE(body.find("&username2=0x5A0x6F0xC30xAB0x00"), std::string::npos);
}

}  // namespace
}  // namespace tx
