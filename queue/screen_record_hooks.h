#pragma once

#include "queue/slot_values.h"

namespace tx {

// What the session does around the building of a screen record.
class ScreenRecordHooks {
  public:
    virtual ~ScreenRecordHooks() = default;
    // A slot that is not a screensaver slot is being recorded: add it to the activity history
    // file and count it in the session's slot counter. Called before the record is saved, so a
    // slot whose save failed and that is built again comes here again with the same log time;
    // the session counts a log time once.
    virtual void slotLogged(const SlotValues& slot) = 0;
    // A record was stored: wake the cache sender.
    virtual void recordStored() = 0;
};

}  // namespace tx
