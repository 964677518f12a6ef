#pragma once

namespace tx {

// Registers the artwork of ui/resources (built into a static library, so nothing else pulls it
// in); windows call it before loading an icon. Registers once per process.
void EnsureUiResources();

}  // namespace tx
