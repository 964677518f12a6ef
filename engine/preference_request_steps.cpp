#include "engine/preference_request_steps.h"

#include <utility>

#include "engine/work_then_step.h"

namespace tx {
namespace {

void ClearAndDisable(PreferencePageView& page) {
    page.clearStatus();
    page.setControlsEnabled(false);
}

template <class T>
Result<T> ResultOf(const std::optional<T>& value, const PageStatus& status) {
    if (value) {
        return *value;
    }
    return Error{status.text, 0};
}

}  // namespace

void ShowFilterOutcome(FilterPageView& page, const FilterRequestOutcome& outcome) {
    if (!outcome.filters) {
        page.showStatus(outcome.status.text, outcome.status.colour);
        page.setControlsEnabled(true);
        return;
    }
    page.setControlsEnabled(true);
    page.refillFilterLists(*outcome.filters);
    page.showStatus(outcome.status.text, outcome.status.colour);
}

void ShowIntegrationOutcome(IntegrationPageView& page, const IntegrationRequestOutcome& outcome) {
    if (!outcome.information) {
        page.showStatus(outcome.status.text, outcome.status.colour);
        if (outcome.enableControls) {
            page.setControlsEnabled(true);
        }
        return;
    }
    page.showIntegration(*outcome.information);
    page.setControlsEnabled(true);
    page.showStatus(outcome.status.text, outcome.status.colour);
}

void PreferenceRequestSteps::syncFilters(FilterPageView& page, FilterWork work,
                                         std::function<void(const Result<FilterTexts>&)> done) {
    ClearAndDisable(page);
    RunWorkThenStep(runner_, loop_, std::move(work),
                    lifetime_.guard([&page, done = std::move(done)](FilterRequestOutcome outcome) {
                        ShowFilterOutcome(page, outcome);
                        if (done) {
                            done(ResultOf(outcome.filters, outcome.status));
                        }
                    }));
}

void PreferenceRequestSteps::fetchIntegration(
    IntegrationPageView& page, IntegrationWork work,
    std::function<void(const Result<IntegrationInformation>&)> done) {
    ClearAndDisable(page);
    RunWorkThenStep(
        runner_, loop_, std::move(work),
        lifetime_.guard([&page, done = std::move(done)](IntegrationRequestOutcome outcome) {
            ShowIntegrationOutcome(page, outcome);
            if (done) {
                done(ResultOf(outcome.information, outcome.status));
            }
        }));
}

}  // namespace tx
