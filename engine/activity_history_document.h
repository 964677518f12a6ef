#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/active_slot_map.h"
#include "foundation/logger.h"
#include "platform/file_io.h"
#include "platform/result.h"
#include "protocol/project_record.h"
#include "protocol/task_record.h"

namespace pugi {
class xml_document;
}

namespace tx {

// One slot of the activity history.
struct HistorySlot {
    const ProjectRecord& project;
    // None when no task was chosen: empty ids and names, not always active.
    const std::optional<TaskRecord>& task;
    // The slot's time stamp on the server clock.
    int64_t timeStamp = 0;
    // The screen filter skipped the slot.
    bool skipped = false;
};

// Slots counted in the activity history.
struct SlotCount {
    int total = 0;
    int active = 0;
    friend bool operator==(const SlotCount&, const SlotCount&) = default;
};

// The activity history of this run of the program: every slot that was logged or skipped, in runs
// of one project and task, from which the time widget and the daily limit count the slots of a
// day. The document lives in memory and is written to its file after every change (the file is
// never read back); it also holds which slots had input. One lock guards every change, save and
// count, so the GUI thread and the record thread may both use it.
//
//   <activityhistory>
//     <activity projectid=".." activityid=".." createtime="t" alwaysactive="1|0">
//       <projectname/><activityname/>
//       <timeslot><start_timestamp/><timestamp/><timedisplay/><description/><is_skipped/></timeslot>
class ActivityHistoryDocument {
  public:
    // `path` is the history file, written with `files`; failed saves go to the trace of `log`.
    ActivityHistoryDocument(std::string path, Logger& log, FileIo& files = SystemFileIo());
    ~ActivityHistoryDocument();
    ActivityHistoryDocument(const ActivityHistoryDocument&) = delete;
    ActivityHistoryDocument& operator=(const ActivityHistoryDocument&) = delete;

    // At each session start: gives the document its root when it has none and saves it, so the
    // first session of a run replaces the file of an earlier run.
    Status giveRoot();
    // Adds a slot to the last run when it has the slot's project and task ids, else starts a new
    // run, and saves. A time stamp the document already holds (a record built again after its
    // save failed) is not added twice, only saved again. A failed save keeps the slot in memory
    // for the next save.
    Status addSlot(const HistorySlot& slot);
    // An activity interval that ended at `serverTime` had input.
    void addActiveInterval(int64_t serverTime);
    // The slots that were not skipped, of the project `projectId` (empty: all) on the date
    // `date` ("YYYY-MM-DD", empty: all), a slot's date being its start `zoneHours` hours off UTC;
    // active are those of an always-active task or with an interval with input.
    SlotCount countSlots(std::string_view projectId, std::string_view date, int zoneHours) const;
    // The document as it is written to the file.
    std::string text() const;

  private:
    std::string textLocked() const;
    Status saveLocked();

    std::string path_;
    Logger& log_;
    FileIo& files_;
    mutable std::mutex mutex_;
    std::unique_ptr<pugi::xml_document> document_;
    ActiveSlotMap activeSlots_;
};

// `seconds` as the local time the history shows, "%b %d %H:%M:%S" with English month names.
std::string HistoryTimeDisplay(int64_t seconds);

}  // namespace tx
