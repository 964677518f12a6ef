#pragma once

#include <string>

#include "protocol/filter_request.h"
#include "protocol/integration_request.h"
#include "protocol/page_status.h"

namespace tx {

// A preference page that loads its contents from the service: a status text, and controls that
// stay disabled while the request runs. The user interface implements it; every call comes on
// the session's loop.
class PreferencePageView {
  public:
    virtual ~PreferencePageView() = default;
    virtual void clearStatus() = 0;
    virtual void showStatus(const std::string& text, StatusColour colour) = 0;
    virtual void setControlsEnabled(bool enabled) = 0;
};

// The privacy page, which lists the filters of a successful request.
class FilterPageView : public PreferencePageView {
  public:
    // Empties the page's two filter lists and fills them from `filters`.
    virtual void refillFilterLists(const FilterTexts& filters) = 0;
};

// The integration page, which shows the values of a successful request.
class IntegrationPageView : public PreferencePageView {
  public:
    virtual void showIntegration(const IntegrationInformation& information) = 0;
};

}  // namespace tx
