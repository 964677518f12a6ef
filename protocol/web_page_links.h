#pragma once

#include <string>
#include <string_view>

#include "foundation/server_info.h"
#include "platform/result.h"
#include "protocol/web_page_token.h"

namespace tx {

// The service's web pages the client opens with the user's identity. Each address is the page's
// base address (on the primary dispatcher's host, with its scheme) + the user id + the page's
// parameters + "&timestamp=" + the time stamp + "&token=" + the token.
enum class WebPage {
    LoggedTime,       // view_activities, with the project id
    PrivacySettings,  // view_preferences, with the project id
    Projects,         // view_workspaces
    Filters,          // view_filters
    TokenRefresh,     // refresh_token, with the project id and the project type
    Integration,      // edit_integration, with the integration type
};

// The values a page's address carries besides the user id; each page uses those it names.
struct WebPageParameters {
    std::string projectId;
    std::string projectType;
    std::string integrationType;
};

// The address of `page` for `userId` with `token`.
std::string WebPageAddress(const WebPageAddresses& pages, WebPage page, std::string_view userId,
                           const WebPageParameters& parameters, const WebPageToken& token);

// The address as it may be logged: up to and including "&token=", the token value left out.
std::string LoggableWebPageAddress(std::string_view address);

}  // namespace tx
