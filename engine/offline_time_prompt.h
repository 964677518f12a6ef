#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/logger.h"
#include "platform/result.h"
#include "protocol/web_page_token.h"

namespace tx {

// An offer to add a pause as offline time on the service's web page.
struct OfflineTimePrompt {
    int64_t start = 0;  // server time of the first whole slot of the pause
    int64_t end = 0;    // server time where the last whole slot of the pause ends
    // The add-offline-time page with the period and a web page token: a secret, never logged.
    std::string address;
    // The window's text (OfflineTimeText).
    std::string text;
};

// Who the page adds the time for, and where it is.
struct OfflineTimePage {
    std::string baseAddress;  // the add-offline-time page address, ending in "&userid="
    std::string userId;
    std::string projectId;  // the current project
    std::string taskId;     // the current task
};

// Makes a fresh web page token (the local clock now).
using WebPageTokenMaker = std::function<Result<WebPageToken>()>;

// The offline-time check on an activity tick with input; the caller runs it only while not
// suspended and when the current project allows offline time, and afterwards sets the last
// activity time to now, so one pause gives at most one prompt.
//
// The pause counts in whole slots: from the slot start after `lastActivity` to the slot start
// of `now`. A pause of more than one whole slot gives a prompt; the caller opens the offline-time
// window with it, or only brings an open one to the front (that one keeps its period). A token
// that cannot be made gives no prompt (logged).
std::optional<OfflineTimePrompt> CheckOfflineTime(int64_t now, int64_t lastActivity,
                                                  const OfflineTimePage& page,
                                                  const WebPageTokenMaker& makeToken, Logger& log);

// "It looks that you have been away from your computer from HH:MM to HH:MM (N minutes). \n..."
// with both ends in local time; rebuilt whenever the window is shown again.
std::string OfflineTimeText(int64_t start, int64_t end);

}  // namespace tx
