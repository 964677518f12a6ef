#include "foundation/log_file_names.h"

#include <cstdio>

namespace tx {

namespace {

constexpr std::string_view kMainLogPrefix = "txclient.";
constexpr std::string_view kLogSuffix = ".log";

std::string MonthText(const std::tm& localTime) {
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d", localTime.tm_year + 1900, localTime.tm_mon + 1);
    return text;
}

}  // namespace

std::string MainLogFileName(const std::tm& localTime) {
    char text[64];
    std::snprintf(text, sizeof text, "txclient.%d%02d%02d.log", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday);
    return text;
}

std::string TraceFileName(TraceFile file, const std::tm& localTime) {
    const char* base = file == TraceFile::ScreenRecord ? "screenrecord_trace." : "upload_trace.";
    return base + MonthText(localTime) + std::string(kLogSuffix);
}

bool IsMainLogFileName(std::string_view fileName) {
    return fileName.size() >= kMainLogPrefix.size() + kLogSuffix.size() &&
           fileName.starts_with(kMainLogPrefix) && fileName.ends_with(kLogSuffix);
}

}  // namespace tx
