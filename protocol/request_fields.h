#pragma once

#include <map>
#include <string>

namespace tx {

// The fields of a generic request by name; iterated in ascending (byte) order of the names.
using RequestFields = std::map<std::string, std::string>;

// The body of a generic request: "action=" and its value first (when there is an `action`
// field), then every other field in ascending order of its name, joined with "&". Names are
// written as they are, values percent-encoded.
std::string SerializeRequestFields(const RequestFields& fields);

}  // namespace tx
