#pragma once

#include <cstdint>
#include <string>

namespace tx {

// The questions and messages of the preferences' capture tests.
namespace capture_test_text {
inline constexpr const char* kMonitorTitle = "Monitor Information";
inline constexpr const char* kConfirmTitle = "Confirm";
inline constexpr const char* kFirstQuestion = "Does the screen capture look correct?";
inline constexpr const char* kTryAgain =
    "Let's try something else. Please click OK button to proceed.";
inline constexpr const char* kSecondQuestion = "Does it look correct now?";

// The message when neither method captured the screen correctly.
inline std::string CannotCapture(const std::string& supportEmail) {
    return "It looks that the screen cannot be captured correctly.\nPlease contact Tembrix "
           "Support (" +
           supportEmail + ").";
}
}  // namespace capture_test_text

// What the monitor test found: the number of monitors and the text that lists them.
struct MonitorTestResult {
    int count = 0;
    std::string text;
};

// One try of the capture test: the time stamp of the test and the screenshot file to show.
struct CaptureTestShot {
    int64_t t = 0;
    std::string screenshot;
};

}  // namespace tx
