#include "engine/offline_time_prompt.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "engine/time_slot.h"
#include "foundation/local_time.h"
#include "foundation/saturating_math.h"
#include "protocol/web_page_links.h"

namespace tx {
namespace {

constexpr const char* kFunction = "OnTimer(ID_TIMER_ACTIVITYHISTORY)";

std::string CalculationLine(int64_t now, int64_t last, int64_t start, int64_t end) {
    return "[IDLE_TIME_CALCULATION] currTime=" + std::to_string(now) +
           " lastActiveTime=" + std::to_string(last) +
           " idleTime=" + std::to_string(SaturatingSubtract(now, last)) +
           " [converted to] IdleStart=" + std::to_string(start) +
           " IdleEnd=" + std::to_string(end) +
           " IdleLength=" + std::to_string(SaturatingSubtract(end, start));
}

std::string PageAddress(const OfflineTimePage& page, int64_t start, int64_t end,
                        const WebPageToken& token) {
    return page.baseAddress + page.userId + "&projectid=" + page.projectId +
           "&activity_id=" + page.taskId + "&from_timestamp=" + std::to_string(start) +
           "&to_timestamp=" + std::to_string(end) + "&timestamp=" + token.timestamp +
           "&token=" + token.token;
}

}  // namespace

std::optional<OfflineTimePrompt> CheckOfflineTime(int64_t now, int64_t lastActivity,
                                                  const OfflineTimePage& page,
                                                  const WebPageTokenMaker& makeToken, Logger& log) {
    // Server times can lie anywhere in the range: the sums and lengths saturate.
    const int64_t start = SaturatingAdd(lastActivity - lastActivity % kSlotSeconds, kSlotSeconds);
    const int64_t end = now - now % kSlotSeconds;
    log.debugTrace(kFunction, CalculationLine(now, lastActivity, start, end));
    if (end <= start || SaturatingSubtract(end, start) <= kSlotSeconds) {
        return std::nullopt;
    }
    log.debugTrace(kFunction, "About to prompt the user to add offline time");
    const Result<WebPageToken> token = makeToken();
    if (!token) {
        log.debugTrace(kFunction, "[OfflineTimeURL] no web page token: " + token.message());
        return std::nullopt;
    }
    std::string address = PageAddress(page, start, end, *token);
    log.debugTrace(kFunction, "[OfflineTimeURL] " + LoggableWebPageAddress(address));
    return OfflineTimePrompt{start, end, std::move(address), OfflineTimeText(start, end)};
}

std::string OfflineTimeText(int64_t start, int64_t end) {
    return "It looks that you have been away from your computer from " + HourMinuteText(start) +
           " to " + HourMinuteText(end) + " (" +
           std::to_string(SaturatingSubtract(end, start) / 60) +
           " minutes). \nDo you want to add the time period as your offline time?";
}

}  // namespace tx
