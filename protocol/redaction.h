#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tx {

// Hides secrets in a text that is about to be logged: the values of the fields that carry
// tokens, digests, keys and passwords, and the signature parts of pre-signed addresses, become
// "***". A field name counts only as a whole name, at the start of the text or after "&", "?",
// CR or LF, so "refresh_token" is not taken for "token". Fields inside a percent-encoded value
// (the query of a pre-signed address carried as one reply field: "%26Signature%3D...") are
// hidden the same way. The text may also be an XML document, such as a request file, whose
// addresses write "&" as "&amp;".
std::string RedactSecrets(std::string_view text);

// What a transport runs over every body or reply it logs.
using Redactor = std::function<std::string(std::string_view)>;

}  // namespace tx
