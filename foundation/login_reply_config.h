#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/config_store.h"

namespace tx {

// Looks a field up in a reply: nullopt when the reply does not carry it.
using ReplyField = std::function<std::optional<std::string>(const std::string& name)>;

// Writes the options that a login reply forces into the configuration, without saving; they
// reach the file with the next save. Numbers are written back in decimal ("yes" becomes "0").
void ApplyLoginReplyToConfig(ConfigStore& config, const ReplyField& field);

// A login reply's system message can move the client to a new primary server: stored and saved
// at once, so the next reading of the server settings uses it. An empty host changes nothing.
void StoreNewServerHost(ConfigStore& config, const std::string& host);

}  // namespace tx
