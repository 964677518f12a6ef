#include "platform/x11/x11_screen_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_engine.h"
#include "platform/x11/x_error_trap.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

using test::DeclaredMonitor;

constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kBlue = 0x0000ff;
constexpr uint32_t kYellow = 0xffff00;
constexpr uint32_t kMagenta = 0xff00ff;
constexpr uint32_t kBlack = 0;

constexpr MonitorRect kLeft{0, 0, 1920, 1080};
constexpr MonitorRect kRight{1920, 0, 3840, 1080};

struct Probe {
    int x;
    int y;
    uint32_t rgb;
};

// Windows of known colours at known root positions: on the left monitor, across the border of
// the two monitors, on the right monitor down to the bottom row, and in the bottom-right corner.
class ScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_) << "no X display";
        Display* d = display_.get();
        windows_.push_back(
            std::make_unique<test::SolidWindow>(d, MonitorRect{100, 50, 300, 200}, kRed));
        windows_.push_back(
            std::make_unique<test::SolidWindow>(d, MonitorRect{1900, 500, 1940, 540}, kGreen));
        windows_.push_back(
            std::make_unique<test::SolidWindow>(d, MonitorRect{3000, 900, 3300, 1080}, kBlue));
        windows_.push_back(
            std::make_unique<test::SolidWindow>(d, MonitorRect{3740, 980, 3840, 1080}, kYellow));
        windows_.push_back(
            std::make_unique<test::SolidWindow>(d, MonitorRect{2100, 400, 2200, 450}, kMagenta));
    }

    static void ExpectPixels(const BitmapFile& bitmap, const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            EXPECT_EQ(test::BitmapPixel(bitmap.bytes(), p.x, p.y), p.rgb)
                << "at " << p.x << "," << p.y;
        }
    }

    XDisplayHandle display_ = test::OpenTestDisplay();
    std::vector<std::unique_ptr<test::SolidWindow>> windows_;
};

const std::vector<Probe> kStandardProbes{
    {100, 50, kRed},     {299, 199, kRed},      {200, 120, kRed},     {1900, 500, kGreen},
    {1919, 539, kGreen}, {1920, 500, kGreen},   {1939, 539, kGreen},  {3000, 900, kBlue},
    {3299, 1079, kBlue}, {3839, 1079, kYellow}, {3740, 980, kYellow}, {2150, 420, kMagenta},
};

TEST_F(ScreenTest, ReportsTheTwoMonitorsLeftToRight) {
    X11ScreenSource source;
    ASSERT_TRUE(source.open());
    auto monitors = source.monitors();
    ASSERT_TRUE(monitors) << monitors.message();
    EXPECT_EQ(*monitors, (std::vector<MonitorRect>{kLeft, kRight}));

    auto pool = CDisplayHandlesPool::Create(source);
    ASSERT_TRUE(pool) << pool.message();
    EXPECT_EQ(MonitorSizeTexts(*pool), (std::vector<std::string>{"1920 x 1080", "1920 x 1080"}));
}

class TransferTest : public ScreenTest, public testing::WithParamInterface<bool> {};

TEST_P(TransferTest, SplicedBitmapHasTheWindowsAtTheirRootPositions) {
    const bool sharedMemory = GetParam();
    X11ScreenSource source({}, sharedMemory);
    auto bitmap = CaptureVirtualScreen(source);
    ASSERT_TRUE(bitmap) << bitmap.message();
    EXPECT_EQ(source.lastCaptureUsedSharedMemory(), sharedMemory);
    ASSERT_EQ(bitmap->width(), 3840);
    ASSERT_EQ(bitmap->height(), 1080);
    ExpectPixels(*bitmap, kStandardProbes);
}

// Rows 190..199 of the area are the red window, rows 200..209 are not: a buffer filled bottom-up
// must start with the rows below the window.
TEST_P(TransferTest, FillsABottomUpBufferThroughANegativePitch) {
    X11ScreenSource source({}, GetParam());
    ASSERT_TRUE(source.open());
    const MonitorRect area{100, 190, 110, 210};
    const std::ptrdiff_t rowBytes = area.width() * 4;
    std::vector<uint8_t> buffer(static_cast<size_t>(rowBytes * area.height()));
    uint8_t* top = buffer.data() + rowBytes * (area.height() - 1);
    ASSERT_TRUE(source.capture(area, top, -rowBytes));
    const uint8_t red[4] = {0, 0, 0xff};
    EXPECT_NE(std::memcmp(buffer.data(), red, 3), 0) << "stored first: screen row 209";
    EXPECT_EQ(std::memcmp(buffer.data() + rowBytes * 19, red, 3), 0) << "stored last: row 190";
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryOrNot, TransferTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "XShmGetImage" : "XGetImage";
                         });

TEST_F(ScreenTest, AreaReachingPastTheRootWindowIsBlackOutsideIt) {
    X11ScreenSource source;
    ASSERT_TRUE(source.open());
    const MonitorRect area{3790, 1030, 3890, 1130};  // the yellow corner is 50 x 50 of it
    std::vector<uint8_t> buffer(100 * 100 * 4, 0x55);
    ASSERT_TRUE(source.capture(area, buffer.data(), 400));
    auto pixel = [&](int x, int y) {
        const uint8_t* p = buffer.data() + (y * 100 + x) * 4;
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    };
    EXPECT_EQ(pixel(0, 0), kYellow);
    EXPECT_EQ(pixel(49, 49), kYellow);
    EXPECT_EQ(pixel(50, 0), kBlack);
    EXPECT_EQ(pixel(0, 50), kBlack);
    EXPECT_EQ(pixel(99, 99), kBlack);
}

struct LayoutCase {
    const char* name;
    std::vector<DeclaredMonitor> declared;  // in the order they are declared
    std::vector<MonitorRect> monitors;
    int width;
    int height;
    std::vector<Probe> probes;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTest : public ScreenTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesPixelsByRootPositionWhateverTheDeclaredOrder) {
    const LayoutCase& c = GetParam();
    test::MonitorLayout layout(display_.get());
    layout.apply(c.declared);

    X11ScreenSource source;
    ASSERT_TRUE(source.open());
    auto monitors = source.monitors();
    ASSERT_TRUE(monitors) << monitors.message();
    EXPECT_EQ(*monitors, c.monitors);
    auto bitmap = CaptureVirtualScreen(source);
    ASSERT_TRUE(bitmap) << bitmap.message();
    EXPECT_EQ(bitmap->width(), c.width);
    EXPECT_EQ(bitmap->height(), c.height);
    ExpectPixels(*bitmap, c.probes);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTest,
    testing::Values(
        // A small monitor declared first, right of the full-size one declared second; the
        // strip 1920..2000 and the parts above and below the small monitor belong to none.
        LayoutCase{"SmallMonitorDeclaredFirst",
                   {{"TXSMALL", {2000, 300, 3000, 800}, true}, {"TXMAIN", kLeft, false}},
                   {kLeft, {2000, 300, 3000, 800}},
                   3000,
                   1080,
                   {{150, 100, kRed},
                    {1910, 520, kGreen},
                    {1930, 520, kBlack},
                    {2150, 420, kMagenta},
                    {2500, 100, kBlack},
                    {2500, 900, kBlack}}},
        // Only the right monitor: the image still spans root coordinates from 0, black on the
        // left.
        LayoutCase{"OnlyTheRightMonitor",
                   {{"TXRIGHT", kRight, true}},
                   {kRight},
                   3840,
                   1080,
                   {{150, 100, kBlack},
                    {1910, 520, kBlack},
                    {1930, 520, kGreen},
                    {3100, 1000, kBlue},
                    {3839, 1079, kYellow}}},
        LayoutCase{"StackedBottomDeclaredFirst",
                   {{"TXBOTTOM", {0, 540, 1920, 1080}, true}, {"TXTOP", {0, 0, 1920, 540}, false}},
                   {{0, 0, 1920, 540}, {0, 540, 1920, 1080}},
                   1920,
                   1080,
                   {{299, 199, kRed}, {1910, 539, kGreen}, {1919, 500, kGreen}}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

TEST_F(ScreenTest, LayoutChangesAreUndoneAfterwards) {
    {
        test::MonitorLayout layout(display_.get());
        layout.apply({{"TXRIGHT", kRight, true}});
    }
    X11ScreenSource source;
    ASSERT_TRUE(source.open());
    auto monitors = source.monitors();
    ASSERT_TRUE(monitors);
    EXPECT_EQ(*monitors, (std::vector<MonitorRect>{kLeft, kRight}));
}

TEST_F(ScreenTest, ErrorTrapTurnsAFailedRequestIntoAnErrorCode) {
    Display* d = display_.get();
    XErrorTrap trap(d);
    XImage* image = XGetImage(d, DefaultRootWindow(d), 3800, 0, 100, 10, AllPlanes, ZPixmap);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(trap.sync(), BadMatch);
}

// A request without a reply is still outstanding when the trap is asked or goes: its error must
// land in this trap, not in a later one or in Xlib's default handler.
TEST_F(ScreenTest, ErrorTrapWaitsForRequestsWithoutAReply) {
    Display* d = display_.get();
    {
        XErrorTrap trap(d);
        XFreePixmap(d, XAllocID(d));  // an id that names no pixmap yet
        EXPECT_EQ(trap.sync(), BadPixmap);
    }
    {
        XErrorTrap trap(d);
        XFreePixmap(d, XAllocID(d));
    }
    XErrorTrap later(d);
    EXPECT_EQ(later.sync(), 0);
}

TEST(X11ScreenSourceTest, FailsWithoutADisplay) {
    X11ScreenSource source("/nonexistent-socket:0");
    EXPECT_FALSE(source.open());
    std::vector<uint8_t> pixel(4);
    EXPECT_FALSE(source.monitors());
    EXPECT_FALSE(source.capture({0, 0, 1, 1}, pixel.data(), 4));
}

}  // namespace
}  // namespace tx
