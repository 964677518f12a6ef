#include "engine/extra_screenshot_queue.h"

#include <string>

namespace tx {

ScreenShotRecordManager::ScreenShotRecordManager(Logger& log) : log_(log) {}

void ScreenShotRecordManager::AddEntry(int64_t timestamp) {
    entries_.push_back(timestamp);
    log_.trace(" ScreenShotRecordManager::AddEntry",
               "(timestamp=" + std::to_string(timestamp) + ") Queue=> " + listing());
}

std::vector<int64_t> ScreenShotRecordManager::TakeDueBefore(int64_t time) {
    std::vector<int64_t> due;
    std::vector<int64_t> later;
    for (const int64_t entry : entries_) {
        (entry < time ? due : later).push_back(entry);
    }
    entries_ = std::move(later);
    return due;
}

std::string ScreenShotRecordManager::listing() const {
    std::string text = "ScreenShotRecord: ";
    for (const int64_t entry : entries_) {
        text += "[Record (" + std::to_string(entry) + ")] ";
    }
    return text;
}

}  // namespace tx
