#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace tx {

// The per-user and shared folders of the desktop, without trailing slashes.
class Folders {
  public:
    virtual ~Folders() = default;
    // The user's application data folder (XDG data home).
    virtual std::string userData() const = 0;
    // The user's documents folder, when the desktop names one.
    virtual std::optional<std::string> documents() const = 0;
    // The all-users application data folder.
    virtual std::string sharedData() const = 0;
    // The per-session runtime folder, when there is one.
    virtual std::optional<std::string> runtime() const = 0;
    // The user's configuration folder (XDG config home).
    virtual std::string userConfig() const = 0;
};

// The XDG base directories, read through `env`.
class XdgFolders final : public Folders {
  public:
    explicit XdgFolders(EnvLookup env = ProcessEnv);
    std::string userData() const override;
    std::optional<std::string> documents() const override;
    std::string sharedData() const override;
    std::optional<std::string> runtime() const override;
    std::string userConfig() const override;

  private:
    std::string home() const;
    EnvLookup env_;
};

}  // namespace tx
