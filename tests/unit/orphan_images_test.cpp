#include "queue/orphan_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

// The images of a capture that never became a request go once they are older than the grace
// period; those a request names, young ones and other files stay.
TEST(RemoveOrphanImages, RemovesOnlyOldImagesThatNoRequestNames) {
    test::TempFolder folder;
    test::RecordingLogger log;
    const fs::file_time_type old =
        fs::file_time_type::clock::now() - kOrphanImageGrace - std::chrono::minutes(1);
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"screen_100.jpg", true, true},
        {"screen_100_thumb.jpg", true, true},
        {"video_100.dib", true, true},
        {"screentemp_100.jpg", true, true},
        {"success_100.log", true, true},
        {"screen_200.jpg", true, false},  // a request names it
        {"video_200.jpg", true, false},
        {"screen_300.jpg", false, false},  // a capture may still be writing it
        {"screen_x.jpg", true, false},     // not a capture's file
        {"noscreen.jpg", true, false},
        {"upwatch.xml", true, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, "bytes");
        if (c.old) {
            fs::last_write_time(path, old);
        }
    }
    EXPECT_EQ(RemoveOrphanImages(folder.path(), {"200"}, SystemFileIo(), log), 5u);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    }
    EXPECT_EQ(RemoveOrphanImages(folder / "missing", {}, SystemFileIo(), log), 0u);
}

}  // namespace
}  // namespace tx
