#include "devservice/input_totals.h"

#include <cstdlib>
#include <string>

#include "foundation/saturating_math.h"

namespace tx::dev {
namespace {

// strtoll stops at the ends of the range where atoi's behaviour is undefined.
int64_t AddCount(int64_t total, const std::string& count) {
    return SaturatingAdd(total, std::strtoll(count.c_str(), nullptr, 10));
}

}  // namespace

InputTotals SumInputCounts(const std::vector<ActivityItem>& items) {
    InputTotals totals;
    for (const ActivityItem& item : items) {
        totals.keystrokes = AddCount(totals.keystrokes, item.keystrokes);
        totals.mouseClicks = AddCount(totals.mouseClicks, item.mouseClicks);
    }
    return totals;
}

}  // namespace tx::dev
