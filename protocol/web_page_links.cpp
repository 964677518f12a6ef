#include "protocol/web_page_links.h"

namespace tx {
namespace {

constexpr std::string_view kTokenField = "&token=";

const std::string& BaseAddress(const WebPageAddresses& pages, WebPage page) {
    switch (page) {
        case WebPage::LoggedTime:
            return pages.viewActivities;
        case WebPage::PrivacySettings:
            return pages.viewPreferences;
        case WebPage::Projects:
            return pages.viewWorkspaces;
        case WebPage::Filters:
            return pages.viewFilters;
        case WebPage::TokenRefresh:
            return pages.refreshToken;
        case WebPage::Integration:
            return pages.editIntegration;
    }
    return pages.viewWorkspaces;
}

std::string PageParameters(WebPage page, const WebPageParameters& parameters) {
    switch (page) {
        case WebPage::LoggedTime:
        case WebPage::PrivacySettings:
            return "&projectid=" + parameters.projectId;
        case WebPage::TokenRefresh:
            return "&projectid=" + parameters.projectId +
                   "&thirdparty_type=" + parameters.projectType;
        case WebPage::Integration:
            return "&integration_type=" + parameters.integrationType;
        case WebPage::Projects:
        case WebPage::Filters:
            return {};
    }
    return {};
}

}  // namespace

std::string WebPageAddress(const WebPageAddresses& pages, WebPage page, std::string_view userId,
                           const WebPageParameters& parameters, const WebPageToken& token) {
    std::string address = BaseAddress(pages, page);
    address += userId;
    address += PageParameters(page, parameters);
    address += "&timestamp=" + token.timestamp;
    address += kTokenField;
    address += token.token;
    return address;
}

std::string LoggableWebPageAddress(std::string_view address) {
    const size_t token = address.rfind(kTokenField);
    if (token == std::string_view::npos) {
        return std::string(address);
    }
    return std::string(address.substr(0, token + kTokenField.size()));
}

}  // namespace tx
