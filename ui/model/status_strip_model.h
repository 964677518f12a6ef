#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tx {

// How many characters of the project and task names the strip shows before "...".
inline constexpr size_t kStatusStripNameChars = 32;
// How long a notice of the default kind stays, in seconds; the other kinds are their seconds.
inline constexpr int kDefaultNoticeSeconds = 3;
// Pixels between the strip and the work area's edges or the time widget.
inline constexpr int kStatusStripMargin = 5;

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kStatusStripBackground{247, 253, 255};
inline constexpr Rgb kStatusActiveText{11, 91, 152};
inline constexpr Rgb kStatusSuspendedText{102, 102, 102};
inline constexpr Rgb kStatusHintText{11, 91, 152};

// What the strip shows of the session.
struct StatusStripInputs {
    std::string productName;
    // Replaces the standard title when not empty.
    std::string notice;
    bool suspended = false;
    std::string projectName;
    std::string taskName;
    bool timeWidgetVisible = false;
};

struct StatusStripContent {
    std::string title;
    std::string project;
    std::string task;
    // "Right click icon for actions", empty while the time widget is visible.
    std::string hint;
    // The colour of the title, the captions and the names.
    Rgb textColour;
};

StatusStripContent StatusStripContents(const StatusStripInputs& inputs);

// The seconds a notice of `kind` stays: the default kind (0) 3, any other kind its number.
int NoticeSeconds(int kind);

// While the strip is pinned it stays until closed (0 seconds).
int ShownSeconds(int seconds, bool pinned);

// Counts the strip's 1 s ticks: with n display seconds the strip closes at the tick on which
// more than n ticks have passed (n = 3: the fourth). 0 seconds never closes it.
class StatusStripCountdown {
  public:
    void start(int seconds);
    // One tick; true when the strip closes now.
    bool tick();
    // The timer runs while display seconds are set.
    bool running() const { return seconds_ > 0; }

  private:
    int seconds_ = 0;
    int64_t ticks_ = 0;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

struct Spot {
    int x = 0;
    int y = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
};

// Where the strip of `width` x `height` goes: with the time widget visible, at its left edge,
// 5 px below it when its top is in the upper half of the work area, else 5 px above it; otherwise
// the work area's bottom-right corner, 5 px in from its right and bottom edges.
Spot StatusStripSpot(const Box& workArea, int width, int height,
                     const std::optional<Box>& timeWidget);

}  // namespace tx
