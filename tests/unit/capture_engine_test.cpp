#include "capture/capture_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tx {

inline void PrintTo(const MonitorRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// A screen whose pixel at virtual-screen (x, y) on monitor i is blue x, green y, red i + 1, so a
// misplaced, flipped or shifted copy shows up in the colour.
class FakeScreen final : public ScreenSource {
  public:
    explicit FakeScreen(std::vector<MonitorRect> monitors) : monitors_(std::move(monitors)) {}

    bool failOpen = false;
    bool failMonitors = false;
    int failCaptureOf = -1;  // index of the monitor whose capture fails
    std::vector<MonitorRect> captured;

    Status open() override { return failOpen ? Status::fail("no screen") : Status::ok(); }

    Result<std::vector<MonitorRect>> monitors() override {
        if (failMonitors) {
            return Result<std::vector<MonitorRect>>::fail("no monitors");
        }
        return monitors_;
    }

    Status capture(const MonitorRect& area, uint8_t* top, std::ptrdiff_t pitch) override {
        const int index = static_cast<int>(captured.size());
        captured.push_back(area);
        if (index == failCaptureOf) {
            return Status::fail("grab failed");
        }
        for (int y = 0; y < area.height(); ++y) {
            uint8_t* out = top + pitch * y;
            for (int x = 0; x < area.width(); ++x, out += 4) {
                const uint32_t pixel = ExpectedPixel(index, area.left + x, area.top + y);
                std::memcpy(out, &pixel, 4);
            }
        }
        return Status::ok();
    }

    static uint32_t ExpectedPixel(int monitor, int x, int y) {
        return static_cast<uint32_t>((x & 0xff) | (y & 0xff) << 8 | (monitor + 1) << 16);
    }

  private:
    std::vector<MonitorRect> monitors_;
};

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The pixel at (x, y) from the top left of the image, read from the bottom-up rows of the file.
uint32_t PixelAt(const BitmapFile& bitmap, int x, int y) {
    const size_t storedRow = static_cast<size_t>(bitmap.height() - 1 - y);
    return ReadU32(
        bitmap.bytes(),
        54 + (storedRow * static_cast<size_t>(bitmap.width()) + static_cast<size_t>(x)) * 4);
}

struct SpliceCase {
    const char* name;
    std::vector<MonitorRect> monitors;
    int width;
    int height;
};

void PrintTo(const SpliceCase& c, std::ostream* os) {
    *os << c.name;
}

class SpliceTest : public testing::TestWithParam<SpliceCase> {};

// Every pixel of the spliced image comes from the monitor that covers it, or is black.
TEST_P(SpliceTest, PlacesEachMonitorAtItsOffsetAndLeavesGapsBlack) {
    const SpliceCase& c = GetParam();
    FakeScreen screen(c.monitors);
    auto bitmap = CaptureVirtualScreen(screen);
    ASSERT_TRUE(bitmap) << bitmap.message();
    ASSERT_EQ(bitmap->width(), c.width);
    ASSERT_EQ(bitmap->height(), c.height);
    const MonitorRect area = VirtualScreenOf(c.monitors);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int vx = x + area.left;
            const int vy = y + area.top;
            uint32_t expected = 0;
            for (size_t i = 0; i < c.monitors.size(); ++i) {
                const MonitorRect& m = c.monitors[i];
                if (vx >= m.left && vx < m.right && vy >= m.top && vy < m.bottom) {
                    expected = FakeScreen::ExpectedPixel(static_cast<int>(i), vx, vy);
                }
            }
            ASSERT_EQ(PixelAt(*bitmap, x, y), expected) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(screen.captured, c.monitors);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SpliceTest,
    testing::Values(
        SpliceCase{"SideBySide", {{0, 0, 64, 48}, {64, 0, 128, 48}}, 128, 48},
        // The second monitor left of the primary: the primary starts at x = 40.
        SpliceCase{"LeftOfPrimary", {{0, 0, 64, 48}, {-40, 0, 0, 30}}, 104, 48},
        SpliceCase{"AbovePrimary", {{0, 0, 50, 40}, {10, -20, 40, 0}}, 50, 60},
        SpliceCase{"GapBetween", {{0, 0, 30, 20}, {45, 25, 75, 50}}, 75, 50},
        // No monitor at the origin: the image still starts there, black up to the monitor.
        SpliceCase{"AwayFromOrigin", {{20, 10, 60, 40}}, 60, 40},
        SpliceCase{"Overlapping", {{0, 0, 40, 40}, {20, 20, 60, 60}}, 60, 60}),
    [](const testing::TestParamInfo<SpliceCase>& param) { return param.param.name; });

TEST(CaptureEngineTest, PrimaryPixelsStartAfterAMonitorOnItsLeft) {
    FakeScreen screen({{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}});
    auto bitmap = CaptureVirtualScreen(screen);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 3200);
    EXPECT_EQ(PixelAt(*bitmap, 1280, 0), FakeScreen::ExpectedPixel(0, 0, 0));
    EXPECT_EQ(PixelAt(*bitmap, 0, 0), FakeScreen::ExpectedPixel(1, -1280, 0));
    EXPECT_EQ(PixelAt(*bitmap, 0, 1050), 0u);
}

TEST(CaptureEngineTest, BitmapFileOfFullHdScreenHasTheExpectedHeader) {
    FakeScreen screen({{0, 0, 1920, 1080}});
    auto bitmap = CaptureVirtualScreen(screen);
    ASSERT_TRUE(bitmap);
    const ByteBuffer& b = bitmap->bytes();
    ASSERT_EQ(b.size(), 8294454u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(ReadU32(b, 2), 8294454u);
    EXPECT_EQ(ReadU32(b, 6), 0u);
    EXPECT_EQ(ReadU32(b, 10), 54u);
    EXPECT_EQ(ReadU32(b, 14), 40u);
    EXPECT_EQ(ReadU32(b, 18), 1920u);
    EXPECT_EQ(ReadU32(b, 22), 1080u);
    EXPECT_EQ(ReadU16(b, 26), 1);
    EXPECT_EQ(ReadU16(b, 28), 32);
    EXPECT_EQ(ReadU32(b, 30), 0u);
    EXPECT_EQ(ReadU32(b, 34), 8294400u);
    for (size_t at = 38; at < 54; ++at) {
        EXPECT_EQ(b[at], 0) << "byte " << at;
    }
    // The first stored row is the bottom row of the screen, blue, green, red in that order.
    EXPECT_EQ(b[54], 0);            // blue: x = 0
    EXPECT_EQ(b[55], 1079 & 0xff);  // green: y = 1079
    EXPECT_EQ(b[56], 1);            // red: monitor 1
    EXPECT_EQ(ReadU32(b, 54 + 1919 * 4), FakeScreen::ExpectedPixel(0, 1919, 1079));
    EXPECT_EQ(ReadU32(b, b.size() - 4), FakeScreen::ExpectedPixel(0, 1919, 0));
}

TEST(CaptureEngineTest, PoolKeepsTheSourceOrderAndListsMonitorSizes) {
    FakeScreen screen({{1920, 0, 3200, 1024}, {0, 0, 1920, 1080}});
    auto pool = CDisplayHandlesPool::Create(screen);
    ASSERT_TRUE(pool) << pool.message();
    ASSERT_EQ(pool->count(), 2);
    EXPECT_EQ(pool->records()[0].rect, (MonitorRect{1920, 0, 3200, 1024}));
    EXPECT_EQ(pool->records()[0].pixels.width(), 1280);
    EXPECT_EQ(pool->virtualScreen(), (MonitorRect{0, 0, 3200, 1080}));
    EXPECT_EQ(MonitorSizeTexts(*pool), (std::vector<std::string>{"1280 x 1024", "1920 x 1080"}));
}

struct FailureCase {
    const char* name;
    void (*arrange)(FakeScreen&);
    std::vector<MonitorRect> monitors;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CaptureFailureTest, FailsWithTheTextOfTheStep) {
    const FailureCase& c = GetParam();
    FakeScreen screen(c.monitors);
    c.arrange(screen);
    auto bitmap = CaptureVirtualScreen(screen);
    ASSERT_FALSE(bitmap);
    EXPECT_EQ(bitmap.message(), c.message);
}

const std::vector<MonitorRect> kTwoMonitors{{0, 0, 32, 16}, {32, 0, 64, 16}};

INSTANTIATE_TEST_SUITE_P(
    Steps, CaptureFailureTest,
    testing::Values(
        FailureCase{"ScreenUnavailable", [](FakeScreen& s) { s.failOpen = true; }, kTwoMonitors,
                    "CDisplayHandlesPool: GetDC failed"},
        FailureCase{"EnumerationFails", [](FakeScreen& s) { s.failMonitors = true; }, kTwoMonitors,
                    "CDisplayHandlesPool: EnumDisplayMonitors failed"},
        FailureCase{"NoMonitors",
                    [](FakeScreen&) {},
                    {},
                    "CDisplayHandlesPool: EnumDisplayMonitors failed"},
        FailureCase{"EmptyMonitor",
                    [](FakeScreen&) {},
                    {{0, 0, 32, 16}, {32, 0, 32, 16}},
                    "Deskshot: CreateCompatibleBitmap failed"},
        FailureCase{"MonitorTooLarge",
                    [](FakeScreen&) {},
                    {{0, 0, 70000, 70000}},
                    "Deskshot: CreateCompatibleBitmap failed"},
        FailureCase{"SecondGrabFails", [](FakeScreen& s) { s.failCaptureOf = 1; }, kTwoMonitors,
                    "Deskshot: BitBlt failed"},
        // Two small monitors far apart make a virtual screen beyond the bitmap file's limits.
        FailureCase{"VirtualScreenTooLarge",
                    [](FakeScreen&) {},
                    {{0, 0, 10, 10}, {40000, 29990, 40010, 30000}},
                    "SpliceImages: CreateCompatibleBitmap failed"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST(CaptureEngineTest, StopsCapturingAtTheFirstFailedMonitor) {
    FakeScreen screen({{0, 0, 8, 8}, {8, 0, 16, 8}, {16, 0, 24, 8}});
    screen.failCaptureOf = 1;
    EXPECT_FALSE(CDisplayHandlesPool::Create(screen));
    EXPECT_EQ(screen.captured.size(), 2u);
}

}  // namespace
}  // namespace tx
