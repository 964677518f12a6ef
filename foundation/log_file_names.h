#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "foundation/logger.h"

namespace tx {

// Names of the log files in the data folder, from a time broken down in the machine's time zone.

// The daily main log: "txclient.YYYYMMDD.log".
std::string MainLogFileName(const std::tm& localTime);

// The monthly trace: "screenrecord_trace.YYYY-MM.log" or "upload_trace.YYYY-MM.log".
std::string TraceFileName(TraceFile file, const std::tm& localTime);

// Whether `fileName` has the form of a main log name ("txclient." ... ".log"), whatever lies
// between the two parts.
bool IsMainLogFileName(std::string_view fileName);

}  // namespace tx
