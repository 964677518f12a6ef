#include "platform/shared_library.h"

#include <dlfcn.h>

namespace tx {
namespace {

// The loader's description of its last failure on this thread.
std::string LoaderError() {
    const char* text = ::dlerror();
    return text == nullptr ? std::string("unknown loader error") : std::string(text);
}

}  // namespace

Result<SharedLibrary> SharedLibrary::Open(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') {
        return Result<SharedLibrary>::fail("refused to load \"" + absolutePath +
                                           "\": not an absolute path");
    }
    void* handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return Result<SharedLibrary>::fail(LoaderError());
    }
    return SharedLibrary(handle);
}

Result<void*> SharedLibrary::symbol(const std::string& name) const {
    ::dlerror();  // a null symbol is not an error by itself: only a new error message says so
    void* address = ::dlsym(handle_.get(), name.c_str());
    if (address == nullptr) {
        const char* text = ::dlerror();
        if (text != nullptr) {
            return Result<void*>::fail(text);
        }
        return Result<void*>::fail("the symbol " + name + " is null");
    }
    return address;
}

void SharedLibrary::Unloader::operator()(void* handle) const {
    ::dlclose(handle);
}

}  // namespace tx
