#pragma once

// Helpers shared by the log and server clock tests: a private temporary folder, controllable
// clocks, a fixed time zone and whole-file reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/server_time_source.h"
#include "platform/clock.h"
#include "tests/support/temp_folder.h"

namespace tx::logtest {

using TempFolder = test::TempFolder;

// Clocks that stand still until a test moves them; safe to read from any thread.
class FakeClock final : public Clock {
  public:
    int64_t wallSeconds() const override { return wall.load(); }
    int64_t bootSeconds() const override { return boot.load(); }

    std::atomic<int64_t> wall{0};
    std::atomic<int64_t> boot{0};
};

class FakeServerTime final : public ServerTimeSource {
  public:
    int64_t serverNow() const override { return seconds.load(); }

    std::atomic<int64_t> seconds{0};
};

// Seconds since 1970 of a UTC date and time.
inline int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return static_cast<int64_t>(::timegm(&time));
}

// Sets the process time zone for the length of a test and restores the previous one.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> previous_;
};

// The whole content of a file; empty when it cannot be read.
inline constexpr auto& ReadFile = test::ReadWholeFile;

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Sets the last-write (and last-access) time of `path`, which may be a folder.
inline void SetWriteTime(const std::string& path, int64_t seconds) {
    timespec times[2]{};
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_sec = static_cast<time_t>(seconds);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

inline constexpr const char* kBom = "\xEF\xBB\xBF";

}  // namespace tx::logtest
