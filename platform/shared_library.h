#pragma once

#include <memory>
#include <string>

#include "platform/result.h"

namespace tx {

// A shared library loaded from an absolute path, with every symbol resolved at once; unloaded
// when the object goes. A library that must outlive its unloading (one that runs a thread of its
// own) is linked so that the system never unmaps it.
class SharedLibrary {
  public:
    // Loads the library at `absolutePath`. A relative path is refused, so no search path or
    // working folder ever chooses the file.
    static Result<SharedLibrary> Open(const std::string& absolutePath);

    // The address of the symbol `name`; an error when the library does not export it.
    Result<void*> symbol(const std::string& name) const;

    // A function's address from symbol() as the function it is.
    template <class Function>
    static Function* AsFunction(void* address) {
        return reinterpret_cast<Function*>(address);
    }

  private:
    struct Unloader {
        void operator()(void* handle) const;
    };

    explicit SharedLibrary(void* handle) : handle_(handle) {}

    std::unique_ptr<void, Unloader> handle_;
};

}  // namespace tx
