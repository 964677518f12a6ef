#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tx {

// Reads an environment variable; injected so tests can describe any desktop session.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Looks the variable up in this process's environment.
std::optional<std::string> ProcessEnv(const std::string& name);

}  // namespace tx
