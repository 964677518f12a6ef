#include "protocol/web_page_opener.h"

#include <memory>
#include <utility>

namespace tx {

WebPageOpener::WebPageOpener(WebPageAddresses pages, const SessionValues& session,
                             const Clock& clock, const TextCodec& codec, std::string loginMarker,
                             UrlOpener& opener, Logger& log)
    : pages_(std::move(pages)),
      session_(session),
      clock_(clock),
      codec_(codec),
      loginMarker_(std::move(loginMarker)),
      opener_(opener),
      log_(log) {}

Result<std::string> WebPageOpener::address(WebPage page, const WebPageParameters& parameters,
                                           std::string_view loginName) const {
    const std::shared_ptr<const SessionSnapshot> session = session_.snapshot();
    const Result<WebPageToken> token = MakeWebPageToken(clock_.wallSeconds(), loginMarker_,
                                                        loginName, session->signingKey, codec_);
    if (!token) {
        return token.error();
    }
    return WebPageAddress(pages_, page, session->userId, parameters, *token);
}

Status WebPageOpener::open(WebPage page, const WebPageParameters& parameters,
                           std::string_view loginName) const {
    const Result<std::string> link = address(page, parameters, loginName);
    if (!link) {
        return link.status();
    }
    if (page == WebPage::LoggedTime) {
        log_.trace("[OpenProjectByWeb]", "Trying to open URL: " + LoggableWebPageAddress(*link));
    }
    if (!opener_.openUrl(*link)) {
        return Status::fail("The browser could not open the page");
    }
    return Status::ok();
}

}  // namespace tx
