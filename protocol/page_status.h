#pragma once

#include <string>

namespace tx {

// An RGB colour of a status text.
struct StatusColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const StatusColour&) const = default;
};

inline constexpr StatusColour kStatusFailureColour{255, 0, 0};
inline constexpr StatusColour kStatusSuccessColour{48, 108, 0};
// Every status text of the preference pages is shown in this font.
inline constexpr const char* kStatusLabelFont = "Tahoma";
inline constexpr int kStatusLabelFontSize = 8;

// What a preference page's status label shows of a request: its text and colour.
struct PageStatus {
    std::string text;
    StatusColour colour;
    bool operator==(const PageStatus&) const = default;
};

}  // namespace tx
