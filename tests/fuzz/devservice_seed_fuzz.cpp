// The development service's seed file and command line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "devservice/command_line.h"
#include "devservice/seed_data.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tx::dev::ParseSeed(std::string(reinterpret_cast<const char*>(data), size));
    tx::fuzz::FuzzInput input(data, size);
    (void)tx::dev::ParseCommandLine(input.all());
    return 0;
}
