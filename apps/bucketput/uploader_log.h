#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tx::bucketput {

// The uploader's own daily log: <folder>txclient_up.<YYYYMMDD>.log (local date), appended to.
// Each line is "[info]YYYY/MM/DD hh:mm:ss.uuuuuu message" in local time; every message gets a
// line end, also one that ends in line ends of its own. When the file cannot be
// opened, "open log file failed, err:" and the reason go to standard output and the lines to
// standard error.
class UploaderLog {
  public:
    // The local time now, with its microseconds.
    struct Moment {
        std::tm local{};
        long microseconds = 0;
    };
    using Clock = std::function<Moment()>;

    // Opens today's file in `folder` (which ends in "/"); `now` is the system clock by default.
    explicit UploaderLog(const std::string& folder, Clock now = {});

    bool toFile() const { return file_ != nullptr; }
    void write(std::string_view message);

    static Moment SystemNow();

  private:
    struct FileClose {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    Clock now_;
    std::unique_ptr<std::FILE, FileClose> file_;
};

// The name of the day's log file: "txclient_up.YYYYMMDD.log".
std::string DailyLogName(const std::tm& local);

// Deletes the oldest daily logs in `folder` so that 10 remain: the names longer than 11
// characters that start with "txclient_up." and end with ".log", sorted by their bytes. Failures
// to list or delete are ignored; an unexpected one is logged as "purge log failed: ..." and the
// program goes on.
void PurgeLogFiles(const std::string& folder, UploaderLog& log);

}  // namespace tx::bucketput
