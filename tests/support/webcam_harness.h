#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture/webcam.h"
#include "foundation/config_store.h"
#include "platform/text_codec.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/temp_folder.h"

namespace tx::test {

// Everything a Webcam needs but the runner, in a temporary folder: "images/", "data/" and a
// configuration file. The clock stands at `kWebcamTestTime`.
class WebcamHarness {
  public:
    static constexpr int64_t kWebcamTestTime = 1700000000;

    WebcamHarness() {
        std::filesystem::create_directories(imageFolder());
        std::filesystem::create_directories(dataFolder());
        config.open(folder / "config.xml", folder / "legacy.xml");
        clock.wall = kWebcamTestTime;
    }

    Webcam make(ProcessRunner& runner, const std::string& applicationFolder,
                const std::string& osVersion, int captureTimeoutSeconds) {
        return Webcam(WebcamSetup{runner, log, operations, config, *codec, clock, applicationFolder,
                                  imageFolder(), dataFolder(), osVersion, captureTimeoutSeconds});
    }

    std::string imageFolder() const { return folder / "images"; }
    std::string dataFolder() const { return folder / "data"; }
    std::string webcamFile() const {
        return imageFolder() + "/video_" + std::to_string(kWebcamTestTime) + ".jpg";
    }
    std::string bitmapFile() const { return webcamFile() + ".bmp"; }
    std::string deviceFile() const { return dataFolder() + "/DefaultWebcam.txt"; }

    // Sets `Webcam`/`Method`; a negative value removes it.
    void setMethod(int method) {
        if (method < 0) {
            config.remove(cfg::kWebcamMethod);
        } else {
            config.writeNumber(cfg::kWebcamMethod, method);
        }
    }

    TempFolder folder;
    RecordingLogger log;
    RecordingOperations operations;
    ConfigStore config{log};
    std::unique_ptr<TextCodec> codec = std::move(MakeTextCodec()).value();
    FakeClock clock;
};

}  // namespace tx::test
