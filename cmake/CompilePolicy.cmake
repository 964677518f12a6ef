# One target carries the compile policy; every library and program links it.
option(TX_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(TX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(tx_policy INTERFACE)
target_compile_features(tx_policy INTERFACE cxx_std_20)
target_compile_options(tx_policy INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough -Wformat=2 -Wundef)
if(TX_WARNINGS_AS_ERRORS)
    target_compile_options(tx_policy INTERFACE -Werror)
endif()
if(TX_SANITIZE)
    target_compile_options(tx_policy INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(tx_policy INTERFACE -fsanitize=address,undefined)
endif()
# Fuzz builds (Clang): every library is instrumented for libFuzzer's coverage and checked by
# AddressSanitizer and UndefinedBehaviorSanitizer; any report ends the run. The targets themselves
# link the fuzzer's main (tests/fuzz).
option(TX_FUZZ "Build only the libFuzzer targets and the libraries they need (Clang)" OFF)
if(TX_FUZZ)
    target_compile_options(tx_policy INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_link_options(tx_policy INTERFACE -fsanitize=address,undefined)
endif()
