// The direct storage uploader's command line (thirteen arguments; "-" reads a line of standard
// input) and its settings from the environment.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/bucketput/command_parameters.h"
#include "apps/bucketput/storage_settings.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    std::vector<std::string> arguments;
    for (int i = 0; i < 13 && !input.rest().empty(); ++i) {
        arguments.push_back(input.next());
    }
    const std::string timeout = input.next();
    std::istringstream standardInput{std::string(input.rest())};
    const auto parameters = tx::bucketput::ParseCommandParameters(arguments, standardInput);
    if (parameters) {
        (void)parameters->dump();
        (void)tx::bucketput::NormalizedFolder(parameters->imageFolder);
    }
    (void)tx::bucketput::ReadStorageSettings([&](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "TEMBRIX_STORAGE_TIMEOUT") {
            return timeout;
        }
        return std::nullopt;
    });
    return 0;
}
