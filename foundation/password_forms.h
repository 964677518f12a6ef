#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tx {

// The two scrambled forms in which older versions kept remembered passwords in "config.xml".
// They are read so those passwords can move to the secret store; nothing new is written in them.
// Only the low 8 bits of each character survive either form: decoding gives each byte back as
// the character of that value.

// The legacy form: a running 16-bit key, each scrambled byte written as two capital letters.
std::string EncodeLegacyPassword(std::string_view password);
std::string DecodeLegacyPassword(std::string_view stored);

// The current form: position-dependent shifts hidden among runs of random filler characters.
// `filler` gives one filler character (a letter or digit) per call.
std::string EncodeCurrentPassword(std::string_view password, const std::function<char()>& filler);
std::string DecodeCurrentPassword(std::string_view stored);

}  // namespace tx
