#pragma once

#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace tx {

// Decodes a form-encoded reply value (filter lists, task and project names, integration
// values): "+" becomes a space, "%XX" the byte XX, every other character its narrow form in
// `codec`'s code page; the collected bytes are then read as UTF-8.
//
// Collected bytes that are not well-formed UTF-8 are not refused: each ill-formed sequence
// becomes U+FFFD, so the caller always gets text and keeps every well-formed character.
// A "%" without two hex digits after it is kept as it stands.
std::string DecodeFormValue(std::string_view text, const TextCodec& codec);

// The same for a value already held as narrow bytes: every byte that is not part of an escape
// is taken as it is.
std::string DecodeFormValueBytes(std::string_view narrowText);

// Undoes the escapes of list fields: "[semi]" becomes ";", then "[colon]" becomes ":".
std::string UnescapeListField(std::string_view text);

}  // namespace tx
