#include "apps/bucketput/uploader_log.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace tx::bucketput {
namespace {

constexpr size_t kKeptLogs = 10;
constexpr std::string_view kPrefix = "txclient_up.";
constexpr std::string_view kSuffix = ".log";

std::string Digits(long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    }
    return text;
}

std::string LineOf(const UploaderLog::Moment& moment, std::string_view message) {
    const std::tm& t = moment.local;
    std::string line = "[info]" + Digits(t.tm_year + 1900, 4) + "/" + Digits(t.tm_mon + 1, 2) +
                       "/" + Digits(t.tm_mday, 2) + " " + Digits(t.tm_hour, 2) + ":" +
                       Digits(t.tm_min, 2) + ":" + Digits(t.tm_sec, 2) + "." +
                       Digits(moment.microseconds, 6) + " ";
    line.append(message);
    line += '\n';
    return line;
}

bool IsDailyLogName(const std::string& name) {
    return name.size() > 11 && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

}  // namespace

UploaderLog::Moment UploaderLog::SystemNow() {
    timeval now{};
    gettimeofday(&now, nullptr);
    Moment moment;
    localtime_r(&now.tv_sec, &moment.local);
    moment.microseconds = static_cast<long>(now.tv_usec);
    return moment;
}

std::string DailyLogName(const std::tm& local) {
    return std::string(kPrefix) + Digits(local.tm_year + 1900, 4) + Digits(local.tm_mon + 1, 2) +
           Digits(local.tm_mday, 2) + std::string(kSuffix);
}

UploaderLog::UploaderLog(const std::string& folder, Clock now)
    : now_(now ? std::move(now) : Clock(SystemNow)) {
    const std::string path = folder + DailyLogName(now_().local);
    const mode_t oldMask = umask(077);
    file_.reset(std::fopen(path.c_str(), "ae"));
    const int error = errno;
    umask(oldMask);
    if (!file_) {
        std::cout << "open log file failed, err:"
                  << "open " << path << ": " << std::strerror(error) << std::endl;
    }
}

void UploaderLog::write(std::string_view message) {
    const std::string line = LineOf(now_(), message);
    std::FILE* out = file_ ? file_.get() : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void PurgeLogFiles(const std::string& folder, UploaderLog& log) {
    try {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            std::string name = entry->path().filename().string();
            if (IsDailyLogName(name)) {
                names.push_back(std::move(name));
            }
        }
        if (names.size() <= kKeptLogs) {
            return;
        }
        std::sort(names.begin(), names.end());
        for (size_t i = 0; i + kKeptLogs < names.size(); ++i) {
            std::filesystem::remove(folder + names[i], error);
        }
    } catch (const std::exception& failure) {
        log.write(std::string("purge log failed: ") + failure.what());
    }
}

}  // namespace tx::bucketput
