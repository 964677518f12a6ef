# Compiles go through ccache when it is installed. Paths below the source folder are hashed
# relative to it and the build folder is not hashed, so a fresh clone in another folder (CI)
# hits the objects a developer's build left in the cache.
find_program(TX_CCACHE ccache)
if(TX_CCACHE)
    set(TX_CCACHE_LAUNCHER
        "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};CCACHE_NOHASHDIR=1;${TX_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${TX_CCACHE_LAUNCHER}")
    set(CMAKE_C_COMPILER_LAUNCHER "${TX_CCACHE_LAUNCHER}")
endif()
