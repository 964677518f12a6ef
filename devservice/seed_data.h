#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devservice/service_settings.h"
#include "platform/result.h"

namespace tx::dev {

// Reply fields written as they stand: name and value (already encoded as the reply needs).
using ReplyFields = std::vector<std::pair<std::string, std::string>>;

// The value of the first field named `name`.
std::optional<std::string> FindField(const ReplyFields& fields, std::string_view name);

struct SeedUser {
    std::string id;
    std::string name;
    std::string password;
    // "token" or "gphrase": how the session signing key is derived.
    std::string authMethod = "token";
    // Ids of the projects the user belongs to; empty: every project.
    std::vector<std::string> projects;
    // Extra login reply fields for this user; they override the session options.
    ReplyFields replyFields;
};

struct SeedProject {
    std::string id;
    std::string type = "native";
    std::string name;
    std::string description;
    // Listed in `project` (yes) or in `project_now_allowed` (no).
    bool active = true;
    // Extra task list reply fields (canaddtask, privacy_options, num_screenshots, ...).
    ReplyFields replyFields;
};

struct SeedTask {
    std::string id;
    std::string projectId;
    std::string name;
    bool alwaysActive = false;
};

// Everything a seed file sets.
struct SeedData {
    ServiceSettings settings;
    // Session options added to every login reply.
    ReplyFields options;
    std::vector<SeedUser> users;
    std::vector<SeedProject> projects;
    std::vector<SeedTask> tasks;
};

// Reads the seed file format described in devservice/README.md.
Result<SeedData> ParseSeed(const std::string& text);
Result<SeedData> LoadSeedFile(const std::string& path);

}  // namespace tx::dev
