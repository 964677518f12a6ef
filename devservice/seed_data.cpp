#include "devservice/seed_data.h"

#include <fstream>
#include <sstream>

#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

bool IsYes(const std::string& value) {
    return value == "1" || value == "yes" || value == "true" || value == "on";
}

std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    std::stringstream stream(value);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (std::string trimmed = Trim(item); !trimmed.empty()) {
            items.push_back(trimmed);
        }
    }
    return items;
}

bool ParseInteger(const std::string& value, std::int64_t& out) {
    const std::optional<std::int64_t> number = DecimalNumber<std::int64_t>(value);
    out = number.value_or(out);
    return number.has_value();
}

Status SetService(ServiceSettings& settings, const std::string& name, const std::string& value) {
    if (name == "login_marker") {
        settings.loginMarker = value;
    } else if (name == "phrase_prefix") {
        settings.phrasePrefix = value;
    } else if (name == "cache_key") {
        settings.cacheKey = value;
    } else if (name == "storage_access_key_id") {
        settings.storageAccessKeyId = value;
    } else if (name == "storage_secret_key") {
        settings.storageSecretKey = value;
    } else if (name == "storage_token_key") {
        settings.storageTokenKeyHex = value;
    } else if (name == "storage_token_iv") {
        settings.storageTokenIvHex = value;
    } else if (name == "password_digest") {
        settings.md5Passwords = value == "md5";
    } else if (name == "mytime_tolerance") {
        if (!ParseInteger(value, settings.mytimeToleranceSeconds)) {
            return Status::fail("mytime_tolerance is not a number");
        }
    } else if (name == "put_address_lifetime") {
        if (!ParseInteger(value, settings.putAddressLifetimeSeconds)) {
            return Status::fail("put_address_lifetime is not a number");
        }
    } else if (name == "check_login_time") {
        settings.checkLoginTime = IsYes(value);
    } else if (name == "clock_offset") {
        if (!ParseInteger(value, settings.clockOffsetSeconds)) {
            return Status::fail("clock_offset is not a number");
        }
    } else {
        return Status::fail("unknown service setting " + name);
    }
    return Status::ok();
}

void SetUser(SeedUser& user, const std::string& name, const std::string& value) {
    if (name == "id") {
        user.id = value;
    } else if (name == "name") {
        user.name = value;
    } else if (name == "password") {
        user.password = value;
    } else if (name == "auth_method") {
        user.authMethod = value;
    } else if (name == "projects") {
        user.projects = SplitList(value);
    } else {
        user.replyFields.emplace_back(name, value);
    }
}

void SetProject(SeedProject& project, const std::string& name, const std::string& value) {
    if (name == "id") {
        project.id = value;
    } else if (name == "type") {
        project.type = value;
    } else if (name == "name") {
        project.name = value;
    } else if (name == "description") {
        project.description = value;
    } else if (name == "active") {
        project.active = IsYes(value);
    } else {
        project.replyFields.emplace_back(name, value);
    }
}

Status SetTask(SeedTask& task, const std::string& name, const std::string& value) {
    if (name == "id") {
        task.id = value;
    } else if (name == "project") {
        task.projectId = value;
    } else if (name == "name") {
        task.name = value;
    } else if (name == "always_active") {
        task.alwaysActive = IsYes(value);
    } else {
        return Status::fail("unknown task setting " + name);
    }
    return Status::ok();
}

// Starts the section named in a "[name]" line.
Status OpenSection(SeedData& seed, const std::string& section) {
    if (section == "user") {
        seed.users.emplace_back();
    } else if (section == "project") {
        seed.projects.emplace_back();
    } else if (section == "task") {
        seed.tasks.emplace_back();
    } else if (section != "service" && section != "options") {
        return Status::fail("unknown section [" + section + "]");
    }
    return Status::ok();
}

Status SetValue(SeedData& seed, const std::string& section, const std::string& name,
                const std::string& value) {
    if (section == "service") {
        return SetService(seed.settings, name, value);
    }
    if (section == "options") {
        seed.options.emplace_back(name, value);
    } else if (section == "user") {
        SetUser(seed.users.back(), name, value);
    } else if (section == "project") {
        SetProject(seed.projects.back(), name, value);
    } else if (section == "task") {
        return SetTask(seed.tasks.back(), name, value);
    } else {
        return Status::fail("a setting before the first section");
    }
    return Status::ok();
}

Status CheckComplete(const SeedData& seed) {
    for (const SeedUser& user : seed.users) {
        if (user.id.empty() || user.name.empty()) {
            return Status::fail("a [user] without id or name");
        }
    }
    for (const SeedProject& project : seed.projects) {
        if (project.id.empty()) {
            return Status::fail("a [project] without id");
        }
    }
    for (const SeedTask& task : seed.tasks) {
        if (task.id.empty() || task.projectId.empty()) {
            return Status::fail("a [task] without id or project");
        }
    }
    return Status::ok();
}

}  // namespace

std::optional<std::string> FindField(const ReplyFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

Result<SeedData> ParseSeed(const std::string& text) {
    SeedData seed;
    std::string section;
    std::stringstream stream(text);
    std::string rawLine;
    for (int lineNumber = 1; std::getline(stream, rawLine); ++lineNumber) {
        const std::string line = Trim(rawLine);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        Status status = Status::ok();
        if (line.front() == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
            status = OpenSection(seed, section);
        } else if (const size_t equals = line.find('='); equals == std::string::npos) {
            status = Status::fail("no \"=\" in the line");
        } else {
            status = SetValue(seed, section, Trim(line.substr(0, equals)),
                              Trim(line.substr(equals + 1)));
        }
        if (!status) {
            return Result<SeedData>::fail("seed line " + std::to_string(lineNumber) + ": " +
                                          status.message());
        }
    }
    if (Status complete = CheckComplete(seed); !complete) {
        return Result<SeedData>::fail("seed: " + complete.message());
    }
    return seed;
}

Result<SeedData> LoadSeedFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Result<SeedData>::fail("cannot read the seed file " + path);
    }
    std::stringstream content;
    content << file.rdbuf();
    return ParseSeed(content.str());
}

}  // namespace tx::dev
