#include "engine/activity_history_document.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "engine/time_slot.h"
#include "foundation/local_time.h"
#include "protocol/session_options.h"

namespace tx {
namespace {

constexpr const char* kRoot = "activityhistory";
constexpr const char* kLogName = "[ActivityHistory]";

void AddText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

// The run the slot belongs to: the last one when it has the slot's project and task.
pugi::xml_node RunFor(pugi::xml_node root, const HistorySlot& slot) {
    const std::string& projectId = slot.project.id;
    const std::string taskId = slot.task ? slot.task->id : std::string();
    pugi::xml_node last = root.last_child();
    if (last && projectId == last.attribute("projectid").value() &&
        taskId == last.attribute("activityid").value()) {
        return last;
    }
    pugi::xml_node run = root.append_child("activity");
    run.append_attribute("projectid").set_value(projectId.c_str());
    run.append_attribute("activityid").set_value(taskId.c_str());
    run.append_attribute("createtime").set_value(std::to_string(slot.timeStamp).c_str());
    run.append_attribute("alwaysactive")
        .set_value(slot.task && slot.task->alwaysActive ? "1" : "0");
    AddText(run, "projectname", slot.project.name);
    AddText(run, "activityname", slot.task ? slot.task->name : std::string());
    return run;
}

bool HoldsTimeStamp(pugi::xml_node root, const std::string& timeStamp) {
    for (pugi::xml_node run : root.children("activity")) {
        for (pugi::xml_node slot : run.children("timeslot")) {
            if (timeStamp == slot.child_value("timestamp")) {
                return true;
            }
        }
    }
    return false;
}

int64_t NumberOf(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

}  // namespace

std::string HistoryTimeDisplay(int64_t seconds) {
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm time = LocalTime(seconds);
    const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%s %02d %s", kMonths[static_cast<size_t>(month)],
                  time.tm_mday, ClockText(time).c_str());
    return text;
}

ActivityHistoryDocument::ActivityHistoryDocument(std::string path, Logger& log, FileIo& files)
    : path_(std::move(path)),
      log_(log),
      files_(files),
      document_(std::make_unique<pugi::xml_document>()) {}

ActivityHistoryDocument::~ActivityHistoryDocument() = default;

Status ActivityHistoryDocument::giveRoot() {
    std::lock_guard lock(mutex_);
    if (!document_->child(kRoot)) {
        document_->append_child(kRoot);
    }
    return saveLocked();
}

Status ActivityHistoryDocument::addSlot(const HistorySlot& slot) {
    std::lock_guard lock(mutex_);
    pugi::xml_node root = document_->child(kRoot);
    if (!root) {
        root = document_->append_child(kRoot);
    }
    const std::string timeStamp = std::to_string(slot.timeStamp);
    if (HoldsTimeStamp(root, timeStamp)) {
        return saveLocked();
    }
    pugi::xml_node timeslot = RunFor(root, slot).append_child("timeslot");
    AddText(timeslot, "start_timestamp", std::to_string(SlotStartOf(slot.timeStamp)));
    AddText(timeslot, "timestamp", timeStamp);
    AddText(timeslot, "timedisplay", HistoryTimeDisplay(slot.timeStamp));
    AddText(timeslot, "description", slot.task ? slot.task->details : std::string());
    AddText(timeslot, "is_skipped", slot.skipped ? "1" : "0");
    return saveLocked();
}

void ActivityHistoryDocument::addActiveInterval(int64_t serverTime) {
    std::lock_guard lock(mutex_);
    activeSlots_.addActiveInterval(serverTime);
}

SlotCount ActivityHistoryDocument::countSlots(std::string_view projectId, std::string_view date,
                                              int zoneHours) const {
    std::lock_guard lock(mutex_);
    SlotCount count;
    for (pugi::xml_node run : document_->child(kRoot).children("activity")) {
        if (!projectId.empty() && projectId != run.attribute("projectid").value()) {
            continue;
        }
        const bool alwaysActive = std::string_view(run.attribute("alwaysactive").value()) == "1";
        for (pugi::xml_node slot : run.children("timeslot")) {
            if (std::string_view(slot.child_value("is_skipped")) == "1") {
                continue;
            }
            const int64_t start = NumberOf(slot.child_value("start_timestamp"));
            if (!date.empty() && date != TodayDate(start, zoneHours)) {
                continue;
            }
            ++count.total;
            if (alwaysActive || activeSlots_.contains(start)) {
                ++count.active;
            }
        }
    }
    return count;
}

std::string ActivityHistoryDocument::text() const {
    std::lock_guard lock(mutex_);
    return textLocked();
}

std::string ActivityHistoryDocument::textLocked() const {
    std::ostringstream out;
    document_->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

Status ActivityHistoryDocument::saveLocked() {
    Status written = files_.writeAtomically(path_, textLocked());
    if (!written) {
        log_.trace(kLogName, "Cannot save the activity history: " + written.message());
    }
    return written;
}

}  // namespace tx
