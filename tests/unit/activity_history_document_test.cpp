#include "engine/activity_history_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/faulty_file_io.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace tx {
namespace {

ProjectRecord Project(const char* id, const char* name) {
    ProjectRecord project;
    project.id = id;
    project.name = name;
    return project;
}

TaskRecord Task(const char* id, const char* name, bool alwaysActive = false) {
    TaskRecord task;
    task.id = id;
    task.name = name;
    task.details = std::string("notes of ") + name;
    task.alwaysActive = alwaysActive;
    return task;
}

// 2026-09-20 08:00:00 UTC, the start of a slot.
const int64_t kMorning = test::UtcSeconds(2026, 9, 20, 8, 0, 0);

class ActivityHistoryDocumentTest : public ::testing::Test {
  protected:
    Status add(const ProjectRecord& project, const std::optional<TaskRecord>& task, int64_t t,
               bool skipped = false) {
        return history_.addSlot({project, task, t, skipped});
    }
    // The `activity` runs of the file as "projectid/activityid:slots".
    std::vector<std::string> runs() const {
        std::vector<std::string> found;
        const std::string text = test::ReadWholeFile(path_);
        for (size_t at = text.find("<activity "); at != std::string::npos;
             at = text.find("<activity ", at + 1)) {
            const size_t end = text.find("</activity>", at);
            const std::string run = text.substr(at, end - at);
            int slots = 0;
            for (size_t s = run.find("<timeslot>"); s != std::string::npos;
                 s = run.find("<timeslot>", s + 1)) {
                ++slots;
            }
            const auto attribute = [&run](const std::string& name) {
                const size_t from = run.find(name + "=\"") + name.size() + 2;
                return run.substr(from, run.find('"', from) - from);
            };
            found.push_back(attribute("projectid") + "/" + attribute("activityid") + ":" +
                            std::to_string(slots));
        }
        return found;
    }

    test::ScopedTimeZone zone_{"EST5"};
    test::TempFolder folder_;
    std::string path_ = folder_.file("activity_history.xml");
    test::RecordingLogger log_;
    test::FaultyFileIo files_;
    ActivityHistoryDocument history_{path_, log_, files_};
    ProjectRecord site_ = Project("34", "Web site");
    ProjectRecord shop_ = Project("35", "Shop & more");
    TaskRecord design_ = Task("7", "Design");
    TaskRecord review_ = Task("8", "Review", true);
};

TEST_F(ActivityHistoryDocumentTest, FileHoldsEachRunWithItsSlots) {
    ASSERT_TRUE(history_.giveRoot());
    EXPECT_EQ(test::ReadWholeFile(path_), "<?xml version=\"1.0\"?>\n<activityhistory />\n");

    ASSERT_TRUE(add(site_, design_, kMorning + 65));
    ASSERT_TRUE(add(site_, design_, kMorning + 600 + 240, true));
    EXPECT_EQ(test::ReadWholeFile(path_),
              "<?xml version=\"1.0\"?>\n"
              "<activityhistory>\n"
              "\t<activity projectid=\"34\" activityid=\"7\" createtime=\"1789891265\" "
              "alwaysactive=\"0\">\n"
              "\t\t<projectname>Web site</projectname>\n"
              "\t\t<activityname>Design</activityname>\n"
              "\t\t<timeslot>\n"
              "\t\t\t<start_timestamp>1789891200</start_timestamp>\n"
              "\t\t\t<timestamp>1789891265</timestamp>\n"
              "\t\t\t<timedisplay>Sep 20 03:01:05</timedisplay>\n"
              "\t\t\t<description>notes of Design</description>\n"
              "\t\t\t<is_skipped>0</is_skipped>\n"
              "\t\t</timeslot>\n"
              "\t\t<timeslot>\n"
              "\t\t\t<start_timestamp>1789891800</start_timestamp>\n"
              "\t\t\t<timestamp>1789892040</timestamp>\n"
              "\t\t\t<timedisplay>Sep 20 03:14:00</timedisplay>\n"
              "\t\t\t<description>notes of Design</description>\n"
              "\t\t\t<is_skipped>1</is_skipped>\n"
              "\t\t</timeslot>\n"
              "\t</activity>\n"
              "</activityhistory>\n");
    EXPECT_EQ(history_.text(), test::ReadWholeFile(path_));
}

TEST_F(ActivityHistoryDocumentTest, AnotherTaskOrProjectStartsANewRun) {
    ASSERT_TRUE(history_.giveRoot());
    ASSERT_TRUE(add(site_, design_, kMorning + 10));
    ASSERT_TRUE(add(site_, design_, kMorning + 610));
    ASSERT_TRUE(add(site_, review_, kMorning + 1210));
    ASSERT_TRUE(add(site_, design_, kMorning + 1810));
    ASSERT_TRUE(add(shop_, design_, kMorning + 2410));
    ASSERT_TRUE(add(shop_, std::nullopt, kMorning + 3010));
    EXPECT_EQ(runs(), (std::vector<std::string>{"34/7:2", "34/8:1", "34/7:1", "35/7:1", "35/:1"}));

    const std::string text = test::ReadWholeFile(path_);
    EXPECT_NE(text.find("createtime=\"" + std::to_string(kMorning + 1810) + "\""),
              std::string::npos);
    EXPECT_NE(text.find("activityid=\"8\" createtime=\"" + std::to_string(kMorning + 1210) +
                        "\" alwaysactive=\"1\""),
              std::string::npos);
    EXPECT_NE(text.find("<projectname>Shop &amp; more</projectname>"), std::string::npos);
}

// A record built again after its save failed logs the same slot a second time.
TEST_F(ActivityHistoryDocumentTest, ASlotIsAddedOnce) {
    ASSERT_TRUE(history_.giveRoot());
    ASSERT_TRUE(add(site_, design_, kMorning + 10));
    ASSERT_TRUE(add(site_, design_, kMorning + 610));
    ASSERT_TRUE(add(site_, design_, kMorning + 10));
    EXPECT_EQ(runs(), (std::vector<std::string>{"34/7:2"}));
}

TEST_F(ActivityHistoryDocumentTest, SessionStartReplacesTheFileOfAnEarlierRun) {
    test::WriteWholeFile(path_, "<activityhistory><activity projectid=\"1\"/></activityhistory>");
    ASSERT_TRUE(history_.giveRoot());
    EXPECT_EQ(test::ReadWholeFile(path_), "<?xml version=\"1.0\"?>\n<activityhistory />\n");

    // A later session start of the same run keeps what this run logged.
    ASSERT_TRUE(add(site_, design_, kMorning + 10));
    ASSERT_TRUE(history_.giveRoot());
    EXPECT_EQ(runs(), (std::vector<std::string>{"34/7:1"}));
}

TEST_F(ActivityHistoryDocumentTest, FailedSaveKeepsTheDocumentForTheNextSave) {
    ASSERT_TRUE(history_.giveRoot());
    ASSERT_TRUE(add(site_, design_, kMorning + 10));
    const std::string before = test::ReadWholeFile(path_);

    for (const test::FileFault fault : {test::FileFault::FailBefore, test::FileFault::ShortWrite}) {
        files_.arm(1, fault);
        const Status saved = add(site_, design_, kMorning + 610);
        EXPECT_TRUE(files_.fired()) << test::FileFaultName(fault);
        EXPECT_FALSE(saved) << test::FileFaultName(fault);
        EXPECT_EQ(test::ReadWholeFile(path_), before) << test::FileFaultName(fault);
        files_.disarm();
    }
    EXPECT_TRUE(log_.contains("trace|[ActivityHistory]|Cannot save the activity history: "));
    EXPECT_NE(history_.text().find(std::to_string(kMorning + 610)), std::string::npos);

    ASSERT_TRUE(add(site_, design_, kMorning + 1210));
    EXPECT_EQ(runs(), (std::vector<std::string>{"34/7:3"}));
    EXPECT_EQ(test::ReadWholeFile(path_), history_.text());
}

TEST(ActivityHistoryTimeDisplay, ShowsLocalTimeWithEnglishMonth) {
    test::ScopedTimeZone zone("XST-2");
    EXPECT_EQ(HistoryTimeDisplay(test::UtcSeconds(2026, 1, 5, 23, 4, 9)), "Jan 06 01:04:09");
    EXPECT_EQ(HistoryTimeDisplay(test::UtcSeconds(2026, 12, 31, 9, 59, 59)), "Dec 31 11:59:59");
}

// Slots on two days, of two projects, one task always active, one slot skipped; input in some
// slots.
class SlotCountTest : public ActivityHistoryDocumentTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(history_.giveRoot());
        // 2026-09-20 03:00 and 03:10 UTC (2026-09-19 in a zone 5 hours west): project 34.
        const int64_t early = test::UtcSeconds(2026, 9, 20, 3, 0, 0);
        ASSERT_TRUE(add(site_, design_, early + 100));
        ASSERT_TRUE(add(site_, design_, early + 700));
        history_.addActiveInterval(early + 160);
        // 08:00 to 08:40 UTC: project 34 with input in one slot, a skipped slot with input,
        // an always-active task without input, project 35 with input.
        ASSERT_TRUE(add(site_, design_, kMorning + 100));
        history_.addActiveInterval(kMorning + 599);
        ASSERT_TRUE(add(site_, design_, kMorning + 700, true));
        history_.addActiveInterval(kMorning + 660);
        ASSERT_TRUE(add(site_, review_, kMorning + 1300));
        ASSERT_TRUE(add(shop_, design_, kMorning + 1900));
        history_.addActiveInterval(kMorning + 1800);
        // Input in a slot that was never logged counts for nothing.
        history_.addActiveInterval(kMorning + 3000);
    }
};

TEST_F(SlotCountTest, CountsBySlotProjectDateAndZone) {
    struct Case {
        const char* project;
        const char* date;
        int zone;
        SlotCount expected;
    };
    const Case cases[] = {
        {"", "", 0, {5, 4}},
        {"34", "", 0, {4, 3}},
        {"35", "", 0, {1, 1}},
        {"36", "", 0, {0, 0}},
        {"", "2026-09-20", 0, {5, 4}},
        {"", "2026-09-20", -5, {3, 3}},
        {"", "2026-09-19", -5, {2, 1}},
        {"34", "2026-09-19", -5, {2, 1}},
        {"", "2026-09-21", 0, {0, 0}},
        {"", "2026-09-21", 16, {3, 3}},
        {"", "2026-09-20", 16, {2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(history_.countSlots(c.project, c.date, c.zone), c.expected)
            << c.project << " " << c.date << " " << c.zone;
    }
}

}  // namespace
}  // namespace tx
