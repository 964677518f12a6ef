#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tx::dev {

// Percent-encodes every byte the client's encoder treats as unsafe (below 32, above 122, and the
// punctuation " < > % \ ^ [ ] ` + $ , @ : ; / ! # ? = & - . ( )) as "%XX"; a space becomes "+".
std::string UrlEncodeBytes(std::string_view bytes);

// "%XX" becomes the byte XX; anything else, "+" and a stray "%" included, is copied.
std::string PercentDecode(std::string_view text);

// As PercentDecode, with "+" becoming a space first.
std::string FormDecode(std::string_view text);

// "0x610x620x00" -> "ab": the bytes of a byte list without its terminating zero byte; none when
// the text is not a byte list.
std::optional<std::string> DecodeByteList(std::string_view text);

// A project or task name as a reply list item carries it: ";" and ":" escaped as "[semi]" and
// "[colon]", then percent-encoded.
std::string EncodeListField(std::string_view text);

}  // namespace tx::dev
