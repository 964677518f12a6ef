#pragma once

namespace tx {

class ConfigStore;

// The helpers the client starts trust the same authorities as the client itself and put to the
// service's own storage when the configuration names one: the process environment they inherit
// carries both.
void PassServerSettingsToHelpers(const ConfigStore& config);

}  // namespace tx
