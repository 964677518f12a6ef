#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/config_keys.h"
#include "foundation/logger.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace pugi {
class xml_document;
}

namespace tx {

// The process-wide "config.xml" document: sections are children of the root `CONFIG`, keys are
// attributes of their section. Reads and writes work on the in-memory document; the file changes
// only on save. Every call is serialised by one lock, so any thread may read.
class ConfigStore {
  public:
    explicit ConfigStore(Logger& log, FileIo& files = SystemFileIo());
    ~ConfigStore();
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    // Loads `configPath`. When it cannot be loaded, adopts `legacyPath` (copied, never over an
    // existing file, then deleted). A file that exists but does not parse is kept aside as
    // "<configPath>.bad". Makes sure the root exists, saving at once when it had to be created.
    void open(const std::string& configPath, const std::string& legacyPath);

    // The attribute text, or empty text when the section or key does not exist.
    std::string read(ConfigKey key) const;
    bool readYesNo(ConfigKey key, bool fallback) const;
    int readNumber(ConfigKey key, int fallback) const;

    // Sets the attribute, creating the section as the last child of the root when missing.
    void write(ConfigKey key, std::string_view value);
    void writeYesNo(ConfigKey key, bool value);
    void writeNumber(ConfigKey key, int64_t value);
    // Removes the attribute when present.
    void remove(ConfigKey key);

    // Writes the whole document atomically; the in-memory document becomes exactly what was
    // written. A failed save keeps the in-memory document and is logged.
    Status save();

    const std::string& path() const { return path_; }

  private:
    bool loadLocked();
    // Keeps an unreadable file aside as "<path>.bad", so that it is never overwritten.
    void keepAsideLocked(const std::string& reason);
    Status saveLocked();

    Logger& log_;
    FileIo& files_;
    mutable std::mutex mutex_;
    std::unique_ptr<pugi::xml_document> doc_;
    std::string path_;
};

}  // namespace tx
