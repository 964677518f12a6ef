#include "engine/record_window_names.h"

#include "engine/title_filter.h"
#include "foundation/byte_list.h"
#include "foundation/utf8_sequence.h"

namespace tx {
namespace {

constexpr const char* kSameAsBefore = "-ss-";

// "-ss-" refers to the record before; with no window remembered there is none to refer to.
std::string NameOrSame(const std::string& value, const std::string& previous, bool remembered) {
    return remembered && value == previous ? kSameAsBefore : ByteList(value);
}

}  // namespace

std::string CutTitle(std::string_view title, size_t characters) {
    size_t end = 0;
    for (size_t taken = 0; taken < characters && end < title.size(); ++taken) {
        end += DecodeUtf8At(title, end).length;
    }
    return std::string(title.substr(0, end));
}

WindowVerdict NameRecordWindow(const std::optional<ForegroundWindowInfo>& window,
                               const WindowFilters& filters, PreviousWindow& previous,
                               ActivityRecord& record) {
    if (!window) {
        record.appName = "Not Available (screensaver mode)";
        record.appPath = "Not Available";
        previous = {};
        return WindowVerdict::Keep;
    }
    const bool screenFiltered = TitleMatchesFilter(filters.screen, window->title);
    if (TitleMatchesFilter(filters.appName, window->title)) {
        record.appName = "N/A (filtered)";
        record.appPath = "N/A";
        if (!screenFiltered) {
            previous = {};
        }
    } else {
        PreviousWindow current{CutTitle(window->title, kRecordTitleCharacters),
                               window->executablePath};
        const bool remembered = previous != PreviousWindow{};
        record.appName = NameOrSame(current.title, previous.title, remembered);
        record.appPath = NameOrSame(current.path, previous.path, remembered);
        if (!screenFiltered) {
            previous = std::move(current);
        }
    }
    return screenFiltered ? WindowVerdict::ScreenFiltered : WindowVerdict::Keep;
}

}  // namespace tx
