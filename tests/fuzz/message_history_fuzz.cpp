// The message history file as the disk holds it (any bytes): loading, reading a project's texts,
// adding texts up to and past the limit, and reading again.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/logger.h"
#include "platform/file_io.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/model/message_history.h"

namespace {

// Files in memory: the fuzz input is the history file, writes land in the map.
class MemoryFileIo final : public tx::FileIo {
  public:
    std::map<std::string, std::string> files;

    tx::Result<std::string> readFile(const std::string& path) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            return tx::Error{"missing"};
        }
        return found->second;
    }
    tx::Status writeFile(const std::string& path, std::string_view content, int) override {
        files[path] = std::string(content);
        return {};
    }
    tx::Status appendFile(const std::string& path, std::string_view content, int) override {
        files[path] += std::string(content);
        return {};
    }
    tx::Result<std::string> writeTemporaryFile(const std::string& target, std::string_view content,
                                               int) override {
        files[target + ".tmp"] = std::string(content);
        return target + ".tmp";
    }
    tx::Result<uint64_t> fileSize(const std::string& path) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            return tx::Error{"missing"};
        }
        return static_cast<uint64_t>(found->second.size());
    }
    tx::Status truncateFile(const std::string& path, uint64_t size) override {
        files[path].resize(static_cast<size_t>(size));
        return {};
    }
    tx::Status renameFile(const std::string& from, const std::string& to) override {
        files[to] = files[from];
        files.erase(from);
        return {};
    }
    tx::Status removeFile(const std::string& path) override {
        files.erase(path);
        return {};
    }
    tx::Status syncFolder(const std::string&) override { return {}; }
};

class QuietLogger final : public tx::Logger {
  public:
    void main(std::string_view, std::string_view) override {}
    void trace(std::string_view, std::string_view, tx::TraceFile) override {}
    void debugTrace(std::string_view, std::string_view, tx::TraceFile) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    MemoryFileIo files;
    files.files["history.xml"] = input.next();
    const std::string project = input.next();
    QuietLogger log;
    tx::MessageHistory history("history.xml", log, files);
    (void)history.load();
    (void)history.read(project);
    for (int added = 0; added < 60 && !input.rest().empty(); ++added) {
        (void)history.add(project, input.next());
    }
    (void)history.read(project);
    // What was saved loads again.
    tx::MessageHistory again("history.xml", log, files);
    (void)again.load();
    (void)again.read(project);
    return 0;
}
