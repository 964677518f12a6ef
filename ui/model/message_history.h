#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logger.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace pugi {
class xml_document;
}

namespace tx {

// The most task details texts kept per project.
inline constexpr size_t kMessageHistoryLimit = 50;

// The task details texts the user typed, per project, oldest first, in the data folder's
// "message_history.xml":
//
//   <messagehistory>
//     <messages projectid="34"><message>text</message>...</messages>
//
// The document lives in memory and is written after every change, atomically (a reader sees the
// old file or the whole new one); a failed save keeps the document and is logged.
class MessageHistory {
  public:
    MessageHistory(std::string path, Logger& log, FileIo& files = SystemFileIo());
    ~MessageHistory();
    MessageHistory(const MessageHistory&) = delete;
    MessageHistory& operator=(const MessageHistory&) = delete;

    // Reads the file. A missing or unreadable file, or one without the `messagehistory` root,
    // gives an empty document with the root, which is saved at once.
    Status load();
    // Appends `text` to the project's messages unless one of them is the same text once both are
    // trimmed; the oldest go beyond kMessageHistoryLimit. Saves when something changed.
    Status add(std::string_view projectId, std::string_view text);
    // The project's texts in the order they were added, without blank ones, at most
    // kMessageHistoryLimit.
    std::vector<std::string> read(std::string_view projectId) const;

  private:
    Status save();

    std::string path_;
    Logger& log_;
    FileIo& files_;
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace tx
