#pragma once

#include <string>

#include "platform/result.h"

namespace tx {

// The desktop's list of programs started when the user logs in.
class Autostart {
  public:
    virtual ~Autostart() = default;
    // Makes sure the list can be read and changed; the error carries the system's error number.
    virtual Status open() = 0;
    // Registers `programPath` under `name`, replacing an earlier entry of that name.
    virtual Status add(const std::string& name, const std::string& programPath) = 0;
    // Removes the entry `name`; fails when there is none or it cannot be removed.
    virtual Status remove(const std::string& name) = 0;
    virtual bool exists(const std::string& name) const = 0;
};

// XDG autostart: one desktop entry per name in `<config>/autostart/`.
class XdgAutostart final : public Autostart {
  public:
    explicit XdgAutostart(std::string configFolder);
    Status open() override;
    Status add(const std::string& name, const std::string& programPath) override;
    Status remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    // The entry's file: the name in lower case, blanks as hyphens ("Tembrix Client" gives
    // "tembrix-client.desktop").
    std::string entryPath(const std::string& name) const;

  private:
    std::string folder_;
};

}  // namespace tx
