# Language level, warnings, output folders and what keeps builds fast.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

set(KELM_BIN_DIR ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KELM_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KELM_BIN_DIR})

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(-fPIC -pipe -Wall -Wextra -Werror -Wno-missing-field-initializers)
add_link_options(-fuse-ld=mold)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # One "unique" symbol is enough to keep a module mapped after dlclose.
    add_compile_options(-fno-gnu-unique)
    # GCC 12 raises these inside the standard library's strings and optionals, on correct code.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-free-nonheap-object)
else()
    # Only the fuzzer is built with clang, and CI does not build it: a new warning must not stop it.
    add_compile_options(-Wno-error)
endif()

find_program(KELM_CCACHE ccache)
if(KELM_CCACHE)
    # Relative paths and tolerance for precompiled headers let all checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${KELM_CCACHE})
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
