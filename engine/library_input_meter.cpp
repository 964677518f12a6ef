#include "engine/library_input_meter.h"

#include "foundation/logger.h"
#include "platform/shared_library.h"

namespace tx {
namespace {

// Every function of the library takes nothing and returns a number.
using LibraryFunction = int();

}  // namespace

void LibraryInputMeter::install() {
    (void)callInOrder({"InstallHook"});
}

InputCounts LibraryInputMeter::take() {
    const std::optional<std::vector<int>> counts = callInOrder({"GetKeyStrokes", "GetMouseClicks"});
    if (!counts) {
        return {};
    }
    return InputCounts{(*counts)[0], (*counts)[1]};
}

void LibraryInputMeter::stop() {
    (void)callInOrder({"Unhook"});
    failureShown_ = false;
}

std::optional<std::vector<int>> LibraryInputMeter::callInOrder(
    std::initializer_list<const char*> names) {
    const Result<SharedLibrary> library = SharedLibrary::Open(path_);
    if (!library) {
        loadFailed(library.message());
        return std::nullopt;
    }
    std::vector<LibraryFunction*> functions;
    for (const char* name : names) {
        const Result<void*> address = library->symbol(name);
        if (!address) {
            loadFailed(address.message());
            return std::nullopt;
        }
        functions.push_back(SharedLibrary::AsFunction<LibraryFunction>(*address));
    }
    std::vector<int> results;
    for (LibraryFunction* function : functions) {
        results.push_back(function());
    }
    return results;
}

void LibraryInputMeter::loadFailed(const std::string& why) {
    log_.main("[InputMeter]", std::string(kLoadFailedText) + " " + why);
    if (!failureShown_ && showBox_) {
        failureShown_ = true;
        showBox_(MessageBox{kLoadFailedText, "Error", BoxIcon::Error, BoxButtons::Ok});
    }
}

}  // namespace tx
