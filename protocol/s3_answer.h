#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tx {

// The value of an "ETag:" response header line (name in any case), without the blanks and the
// line end around it; nothing for any other line or an empty value.
std::optional<std::string> EtagOfHeaderLine(std::string_view line);

// What a refused PutObject reports: "HTTP <status>", then the S3 error document's `<Code>` and
// ": <Message>" when `answer` has them; a 3xx says that redirects are not followed.
std::string S3RefusalText(long status, std::string_view answer);

}  // namespace tx
