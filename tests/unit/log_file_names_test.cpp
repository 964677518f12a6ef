#include "foundation/log_file_names.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

std::tm Date(int year, int month, int day) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    return time;
}

TEST(LogFileNames, NamesFollowTheLocalDate) {
    struct Case {
        std::tm date;
        const char* mainLog;
        const char* screenRecordTrace;
        const char* uploadTrace;
    };
    const Case cases[] = {
        {Date(2026, 9, 20), "txclient.20260920.log", "screenrecord_trace.2026-09.log",
         "upload_trace.2026-09.log"},
        {Date(2027, 1, 5), "txclient.20270105.log", "screenrecord_trace.2027-01.log",
         "upload_trace.2027-01.log"},
        {Date(1999, 12, 31), "txclient.19991231.log", "screenrecord_trace.1999-12.log",
         "upload_trace.1999-12.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainLogFileName(c.date), c.mainLog);
        EXPECT_EQ(TraceFileName(TraceFile::ScreenRecord, c.date), c.screenRecordTrace);
        EXPECT_EQ(TraceFileName(TraceFile::Upload, c.date), c.uploadTrace);
    }
}

TEST(LogFileNames, AnySelectorOtherThanScreenRecordMeansUpload) {
    EXPECT_EQ(TraceFileName(static_cast<TraceFile>(7), Date(2026, 9, 1)),
              "upload_trace.2026-09.log");
}

TEST(LogFileNames, MainLogPatternMatchesPrefixAndSuffixOnly) {
    struct Case {
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"txclient.20260920.log", true},
        {"txclient.anything.log", true},
        {"txclient..log", true},
        {"txclient.log", false},
        {"txclient.20260920.log.bak", false},
        {"old.txclient.20260920.log", false},
        {"screenrecord_trace.2026-09.log", false},
        {"upload_trace.2026-09.log", false},
        {"config.xml", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMainLogFileName(c.name), c.matches) << c.name;
    }
}

}  // namespace
}  // namespace tx
