// The task list of a reply: `activity` and the always-active ids.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "protocol/task_list.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<tx::TextCodec> codec = std::move(tx::MakeTextCodec().value());
    tx::fuzz::FuzzInput input(data, size);
    const std::string activity = input.next();
    const std::string alwaysActive = input.next();
    (void)tx::ParseTaskList(activity, tx::ParseTaskIds(alwaysActive), *codec);
    return 0;
}
