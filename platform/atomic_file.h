#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx {

// Replaces the file at `path` with `content` so that a reader sees either the old file or the
// whole new one: the content goes to a temporary file in the same folder, is flushed to disk and
// renamed over the target. On failure the target is untouched and the temporary file removed.
Status WriteFileAtomically(const std::string& path, std::string_view content, int mode = 0600);

}  // namespace tx
