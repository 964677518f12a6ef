#include "protocol/login_body.h"

#include "foundation/byte_list.h"
#include "foundation/url_encode.h"
#include "protocol/client_version.h"

namespace tx {

std::string BuildLoginBody(const LoginBodyValues& values) {
    std::string body = "action=login&type=windows&username=";
    body += CURLEncode::UrlEncodeBytes(values.userName);
    body += "&mytime=" + values.myTime;
    body += std::string("&version=") + kClientVersion;
    body += "&build=" + CURLEncode::UrlEncode(kClientBuild);
    body += std::string("&use_puturl=") + (values.usePutUrl ? "1" : "0");
    body += "&token=" + values.token;
    body += std::string("&branding=") + kLoginBranding;
    if (values.hostName) {
        body += "&computername=" + *values.hostName;
    }
    if (values.osDescription) {
        body += "&os=" + CURLEncode::UrlEncodeBytes(*values.osDescription);
    }
    body += "&multiupload=1&use_urlencode=1";
    if (values.simpleSession) {
        body += "&simplesession=1";
    }
    body += "&username2=" + ByteList(values.userName);
    return body;
}

}  // namespace tx
