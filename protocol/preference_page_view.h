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

// What a preference page that loads its contents from the service shows while it does: a status
// text and controls that stay disabled while the request runs. The user interface implements it.
class PreferencePageView {
  public:
    virtual ~PreferencePageView() = default;
    virtual void clearStatus() = 0;
    virtual void showStatus(const std::string& text, StatusColour colour) = 0;
    virtual void setControlsEnabled(bool enabled) = 0;
};

}  // namespace tx
