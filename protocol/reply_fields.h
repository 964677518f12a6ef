#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tx {

// Reading the service's replies: text of name=value items separated by "&", where line ends may
// also occur.
//
// A value ends at the first "&" after it; when the rest of the reply has no "&", at the first
// carriage return; when it has none either, at the first line feed; otherwise at the end.

// The fields of a reply by name, as ParseFields builds them.
using ReplyFieldMap = std::map<std::string, std::string>;

// The value of the field `name`, or nullopt when the reply has no such field. Only whole field
// names count: "name=" at the start of the reply or right after "&", a carriage return or a line
// feed, so "token" is never read from "refresh_token=". The first such field wins.
std::optional<std::string> LookUpField(std::string_view reply, std::string_view name);

// The value of the field `name`; empty when the reply has no such field.
std::string FindField(std::string_view reply, std::string_view name);

// The reply, trimmed, split at "&" into name=value pieces. Empty pieces and pieces with an empty
// name are skipped; a piece without "=" is a name with an empty value; a later piece replaces an
// earlier one of the same name.
ReplyFieldMap ParseFields(std::string_view reply);

// The value of `name` in `fields`, cut by the value end rule above; empty when absent.
std::string MapField(const ReplyFieldMap& fields, std::string_view name);

}  // namespace tx
