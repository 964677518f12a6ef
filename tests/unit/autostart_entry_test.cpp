#include "foundation/autostart_entry.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/recording_logger.h"

namespace tx {
namespace {

// Autostart entries in memory, failing on request.
class MemoryAutostart final : public Autostart {
  public:
    Status open() override {
        return failOpen ? Status::fail("Cannot create /home/u/.config/autostart: denied", 13)
                        : Status::ok();
    }
    Status add(const std::string& name, const std::string& path) override {
        if (failAdd) {
            return Status::fail("read-only", 13);
        }
        entries[name] = path;
        return Status::ok();
    }
    Status remove(const std::string& name) override {
        return entries.erase(name) == 1 ? Status::ok() : Status::fail("no such entry", 2);
    }
    bool exists(const std::string& name) const override { return entries.count(name) == 1; }

    std::map<std::string, std::string> entries;
    bool failAdd = false;
    bool failOpen = false;
};

TEST(RunApplicationOnStartup, AddsReplacesAndRemoves) {
    MemoryAutostart autostart;
    test::RecordingLogger log;
    RunApplicationOnStartup(autostart, log, "/opt/tembrix/txclient", kAutostartName);
    RunApplicationOnStartup(autostart, log, "/opt/other/txclient", kAutostartName);
    EXPECT_EQ(autostart.entries.at("Tembrix Client"), "/opt/other/txclient");
    RunApplicationOnStartup(autostart, log, "", kAutostartName);
    EXPECT_FALSE(autostart.exists(kAutostartName));
    EXPECT_TRUE(log.lines().empty());
}

TEST(RunApplicationOnStartup, LogsFailuresWithTheirStatus) {
    MemoryAutostart autostart;
    test::RecordingLogger log;
    RunApplicationOnStartup(autostart, log, "", kAutostartName);
    EXPECT_TRUE(log.contains(
        "trace|RunApplicationOnStartup|Cannot remove registry key for auto-start (status=2)"));
    autostart.failAdd = true;
    RunApplicationOnStartup(autostart, log, "/opt/tembrix/txclient", kAutostartName);
    EXPECT_TRUE(log.contains(
        "trace|RunApplicationOnStartup|Cannot modify registry key for auto-start (status=13)"));
}

TEST(RunApplicationOnStartup, StopsWhenTheListCannotBeOpened) {
    for (const char* path : {"", "/opt/tembrix/txclient"}) {
        SCOPED_TRACE(path);
        MemoryAutostart autostart;
        autostart.entries[kAutostartName] = "/opt/old/txclient";
        autostart.failOpen = true;
        test::RecordingLogger log;
        RunApplicationOnStartup(autostart, log, path, kAutostartName);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "trace|RunApplicationOnStartup|Failed to read registry key for auto-start.",
                      "trace|RunApplicationOnStartup|Cannot create /home/u/.config/autostart: "
                      "denied"}));
        EXPECT_EQ(autostart.entries.at(kAutostartName), "/opt/old/txclient") << "left alone";
    }
}

}  // namespace
}  // namespace tx
