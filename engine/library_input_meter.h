#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/input_meter.h"
#include "engine/session_ui.h"

namespace tx {

class Logger;

// Input counted by the input-counting library. The library is loaded for each use and unloaded
// right after; it keeps its counting and its counts in between. When it cannot be loaded (or
// lacks a function), the use counts nothing, the main log says why, and the person is told once
// per session.
class LibraryInputMeter final : public InputMeter {
  public:
    // The library's file name in the application folder.
    static constexpr const char* kFileName = "libinputmeter.so";
    // What the person is told when the library cannot be loaded.
    static constexpr const char* kLoadFailedText = "Load inputmeter.dll failed.";

    // `path`: the library's absolute path. `showBox` shows a message box; it is called on the
    // thread of the call that failed.
    LibraryInputMeter(std::string path, Logger& log, std::function<void(const MessageBox&)> showBox)
        : path_(std::move(path)), log_(log), showBox_(std::move(showBox)) {}

    // Starts the library's counting (InstallHook).
    void install() override;
    // GetKeyStrokes, then GetMouseClicks.
    InputCounts take() override;
    // Takes both counts and drops them.
    void discard() override { (void)take(); }
    // Ends the library's counting (Unhook). The session ends here: a later failure to load is
    // shown again.
    void stop() override;

  private:
    // Loads the library, calls its functions `names` in order and unloads it: their results, or
    // nullopt (logged, and shown once) when it cannot be loaded or lacks one of them.
    std::optional<std::vector<int>> callInOrder(std::initializer_list<const char*> names);
    void loadFailed(const std::string& why);

    std::string path_;
    Logger& log_;
    std::function<void(const MessageBox&)> showBox_;
    // The failure was shown this session.
    bool failureShown_ = false;
};

}  // namespace tx
