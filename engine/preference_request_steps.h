#pragma once

#include <functional>

#include "engine/event_loop.h"
#include "engine/preference_page_view.h"
#include "engine/step_lifetime.h"
#include "engine/task_runner.h"
#include "platform/result.h"
#include "protocol/filter_request.h"
#include "protocol/integration_request.h"

namespace tx {

// The requests of the privacy and integration pages. The page is cleared and disabled at once,
// the request runs on the task runner, and the page shows its outcome on the loop, in the order
// the page has always shown it. The page must outlive this object; steps that come back after
// it has gone are dropped.
class PreferenceRequestSteps {
  public:
    using FilterWork = std::function<FilterRequestOutcome()>;
    using IntegrationWork = std::function<IntegrationRequestOutcome()>;

    PreferenceRequestSteps(TaskRunner& runner, EventLoop& loop) : runner_(runner), loop_(loop) {}
    PreferenceRequestSteps(const PreferenceRequestSteps&) = delete;
    PreferenceRequestSteps& operator=(const PreferenceRequestSteps&) = delete;

    // The filter sync: on success the controls are enabled, the lists refilled and the status
    // shown; on failure the status is shown and the controls enabled. `done` then gets the
    // filters (the caller replaces the session's filter texts) or the failure text.
    void syncFilters(FilterPageView& page, FilterWork work,
                     std::function<void(const Result<FilterTexts>&)> done);

    // The credential fetch: on success the values are shown, the controls enabled and the status
    // shown; on failure the status is shown and, unless the service refused, the controls
    // enabled. `done` then gets the values or the failure text.
    void fetchIntegration(IntegrationPageView& page, IntegrationWork work,
                          std::function<void(const Result<IntegrationInformation>&)> done);

  private:
    TaskRunner& runner_;
    EventLoop& loop_;
    StepLifetime lifetime_;
};

// The outcomes shown on a page: what the steps above do on the loop.
void ShowFilterOutcome(FilterPageView& page, const FilterRequestOutcome& outcome);
void ShowIntegrationOutcome(IntegrationPageView& page, const IntegrationRequestOutcome& outcome);

}  // namespace tx
