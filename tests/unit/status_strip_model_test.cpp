#include "ui/model/status_strip_model.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

TEST(StatusStripModel, TitleHintAndColoursByState) {
    struct Case {
        const char* notice;
        bool suspended;
        bool widgetVisible;
        const char* title;
        const char* hint;
        Rgb colour;
    } cases[] = {
        {"", false, false, "Tembrix Client is currently logging time",
         "Right click icon for actions", Rgb{11, 91, 152}},
        {"", true, false, "Tembrix Client is currently suspended", "Right click icon for actions",
         Rgb{102, 102, 102}},
        {"Tembrix Client has been suspended", true, true, "Tembrix Client has been suspended", "",
         Rgb{102, 102, 102}},
        {"Cache limit (60 mins) has been reached.", false, false,
         "Cache limit (60 mins) has been reached.", "Right click icon for actions",
         Rgb{11, 91, 152}},
    };
    for (const Case& c : cases) {
        StatusStripInputs in{"Tembrix Client", c.notice, c.suspended,
                             "Web Site",       "Design", c.widgetVisible};
        const StatusStripContent shown = StatusStripContents(in);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.hint, c.hint) << c.title;
        EXPECT_EQ(shown.textColour, c.colour) << c.title;
        EXPECT_EQ(shown.project, "Web Site");
        EXPECT_EQ(shown.task, "Design");
    }
}

TEST(StatusStripModel, NamesCutAt32Characters) {
    const std::string thirtyTwo(32, 'p');
    const std::string thirtyThree(33, 't');
    const StatusStripContent shown =
        StatusStripContents({"P", "", false, thirtyTwo, thirtyThree, false});
    EXPECT_EQ(shown.project, thirtyTwo);
    EXPECT_EQ(shown.task, std::string(32, 't') + "...");
}

TEST(StatusStripModel, SecondsByNoticeKindAndPin) {
    EXPECT_EQ(NoticeSeconds(0), 3);
    EXPECT_EQ(NoticeSeconds(5), 5);
    EXPECT_EQ(NoticeSeconds(10), 10);
    EXPECT_EQ(ShownSeconds(3, false), 3);
    EXPECT_EQ(ShownSeconds(3, true), 0);
}

TEST(StatusStripModel, ClosesAtTheTickAfterItsSeconds) {
    struct Case {
        int seconds;
        int closingTick;  // 0: never within 20 ticks
    } cases[] = {{3, 4}, {5, 6}, {10, 11}, {1, 2}, {0, 0}, {-2, 0}};
    for (const Case& c : cases) {
        StatusStripCountdown countdown;
        countdown.start(c.seconds);
        int closedAt = 0;
        for (int tick = 1; tick <= 20 && closedAt == 0; ++tick) {
            if (countdown.tick()) {
                closedAt = tick;
            }
        }
        EXPECT_EQ(closedAt, c.closingTick) << c.seconds;
        EXPECT_EQ(countdown.running(), c.seconds > 0);
    }
}

TEST(StatusStripModel, SettingNewSecondsStartsTheCountAgain) {
    StatusStripCountdown countdown;
    countdown.start(3);
    EXPECT_FALSE(countdown.tick());
    EXPECT_FALSE(countdown.tick());
    countdown.start(3);
    EXPECT_FALSE(countdown.tick());
    EXPECT_FALSE(countdown.tick());
    EXPECT_FALSE(countdown.tick());
    EXPECT_TRUE(countdown.tick());
}

TEST(StatusStripModel, Placement) {
    const Box work{0, 0, 1920, 1050};
    struct Case {
        const char* where;
        std::optional<Box> widget;
        Spot spot;
    } cases[] = {
        {"bottom right", std::nullopt, Spot{1920 - 300 - 5, 1050 - 100 - 5}},
        {"below a widget in the upper half", Box{1500, 100, 200, 80}, Spot{1500, 185}},
        {"above a widget in the lower half", Box{1500, 800, 200, 80}, Spot{1500, 695}},
        {"a widget at the exact middle counts as lower", Box{10, 525, 200, 80}, Spot{10, 420}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusStripSpot(work, 300, 100, c.widget), c.spot) << c.where;
    }
    // A work area that does not start at the origin (a panel on the left and top).
    EXPECT_EQ(StatusStripSpot(Box{64, 30, 1000, 700}, 300, 100, std::nullopt), (Spot{759, 625}));
}

}  // namespace
}  // namespace tx
