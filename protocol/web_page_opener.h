#pragma once

#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "platform/text_codec.h"
#include "protocol/session_values.h"
#include "protocol/url_opener.h"
#include "protocol/web_page_links.h"

namespace tx {

// Opens the service's web pages in the user's browser, each address carrying a fresh web page
// token of the session.
class WebPageOpener {
  public:
    // `loginMarker` is the deployment's login marker, a secret like the token.
    WebPageOpener(WebPageAddresses pages, const SessionValues& session, const Clock& clock,
                  const TextCodec& codec, std::string loginMarker, UrlOpener& opener, Logger& log);

    // The address of `page` with a token made now; `loginName` is the name the login returned,
    // else the typed one.
    Result<std::string> address(WebPage page, const WebPageParameters& parameters,
                                std::string_view loginName) const;

    // Opens the address of `page`. The logged-time page is traced under "[OpenProjectByWeb]"
    // without its token.
    Status open(WebPage page, const WebPageParameters& parameters,
                std::string_view loginName) const;

  private:
    WebPageAddresses pages_;
    const SessionValues& session_;
    const Clock& clock_;
    const TextCodec& codec_;
    std::string loginMarker_;
    UrlOpener& opener_;
    Logger& log_;
};

}  // namespace tx
