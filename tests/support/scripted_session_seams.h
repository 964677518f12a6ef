#pragma once

// The session's views of the desktop and of the person's input, scripted by a test.

#include <deque>
#include <optional>
#include <string>

#include "capture/image_file_names.h"
#include "engine/input_meter.h"
#include "engine/slot_capturer.h"
#include "platform/file_io.h"
#include "platform/foreground_window.h"
#include "platform/screensaver_state.h"

namespace tx::test {

// Counts for the coming takes, in order; a take with nothing scripted counts `otherwise`
// (nothing unless a test keeps the person typing).
class ScriptedInputMeter final : public InputMeter {
  public:
    void install() override { ++installs; }
    InputCounts take() override {
        if (next.empty()) {
            return otherwise;
        }
        const InputCounts counts = next.front();
        next.pop_front();
        return counts;
    }
    void discard() override { ++discards; }
    void stop() override { ++stops; }

    std::deque<InputCounts> next;
    InputCounts otherwise;
    int installs = 0;
    int discards = 0;
    int stops = 0;
};

class ScriptedForegroundWindow final : public ForegroundWindow {
  public:
    std::optional<ForegroundWindowInfo> current() override { return window; }
    std::optional<ForegroundWindowInfo> window =
        ForegroundWindowInfo{"Editor - notes.txt", "/usr/bin/editor"};
};

class ScriptedScreensaver final : public ScreensaverState {
  public:
    bool running() override { return on; }
    bool on = false;
};

// Writes a small screenshot and thumbnail for each capture, or fails when told to.
class ScriptedSlotCapturer final : public SlotCapturer {
  public:
    explicit ScriptedSlotCapturer(std::string imageFolder) : imageFolder_(std::move(imageFolder)) {}
    bool capture(int64_t logTime, const ProjectRecord&) override {
        captured.push_back(logTime);
        if (fail) {
            return false;
        }
        (void)SystemFileIo().writeAtomically(ScreenshotPath(imageFolder_, logTime),
                                             "screenshot " + std::to_string(logTime));
        (void)SystemFileIo().writeAtomically(ThumbnailPath(imageFolder_, logTime), "thumbnail");
        return true;
    }

    bool fail = false;
    std::vector<int64_t> captured;

  private:
    std::string imageFolder_;
};

}  // namespace tx::test
