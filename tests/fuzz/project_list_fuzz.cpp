// The project lists of a reply: `project` and `project_not_allowed`.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/logger.h"
#include "protocol/project_list.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<tx::TextCodec> codec = std::move(tx::MakeTextCodec().value());
    tx::fuzz::FuzzInput input(data, size);
    const std::string project = input.next();
    const std::string notAllowed = input.next();
    const tx::ProjectList list = tx::ParseProjectList(project, notAllowed, *codec);
    (void)tx::HasActiveProject(list);
    (void)tx::ProjectListLogText(list);
    return 0;
}
