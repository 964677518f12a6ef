#pragma once

#include <optional>
#include <string>

#include "platform/folders.h"

namespace tx::test {

// Desktop folders given by the test.
class FixedFolders final : public Folders {
  public:
    std::string userDataFolder;
    std::optional<std::string> documentsFolder;
    std::string sharedDataFolder;
    std::optional<std::string> runtimeFolder;
    std::string userConfigFolder;

    std::string userData() const override { return userDataFolder; }
    std::optional<std::string> documents() const override { return documentsFolder; }
    std::string sharedData() const override { return sharedDataFolder; }
    std::optional<std::string> runtime() const override { return runtimeFolder; }
    std::string userConfig() const override { return userConfigFolder; }
};

}  // namespace tx::test
