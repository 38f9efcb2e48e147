# The kinds of target in this repository. Each function takes
#   SOURCES   the files of its own folder
#   LINKS     libraries that its headers need too
#   USES      libraries that only its sources need
#   GERMAN    files of German texts, and RESOURCES, NAME=file pairs: see KelmResources.cmake
#   PCH       std (default), test or qt; `qt` also links Qt Widgets

include(${CMAKE_CURRENT_LIST_DIR}/KelmResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/OdrCheck.cmake)

set(_KELM_LISTS SOURCES LINKS USES GERMAN RESOURCES)
set(_KELM_FACTS PRODUCT DESCRIPTION COMMENTS)
add_custom_target(product) # every module and program but those that serve tests
add_custom_target(threaded-tests)
add_custom_target(benchmarks)

# Applies the common arguments, which the calling function has parsed into ARG_*.
function(_kelm_configure target)
    if(NOT ARG_PCH)
        set(ARG_PCH std)
    elseif(ARG_PCH STREQUAL "qt")
        list(APPEND ARG_USES Qt6::Widgets)
    endif()
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC fmt::fmt ${ARG_LINKS} PRIVATE ${ARG_USES})
    kelm_use_pch(${target} ${ARG_PCH})
    kelm_add_resources(${target} GERMAN ${ARG_GERMAN} RESOURCES ${ARG_RESOURCES})
endfunction()

function(_kelm_describe target)
    kelm_add_version_facts(${target}
        PRODUCT "${ARG_PRODUCT}" DESCRIPTION "${ARG_DESCRIPTION}" COMMENTS "${ARG_COMMENTS}")
endfunction()

function(_kelm_add_to_product target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT folder MATCHES "(^|/)(tests|testing|bench|fuzz)(/|$)")
        add_dependencies(product ${target})
    endif()
endfunction()

function(_kelm_hide_symbols target)
    if(NOT KELM_LIBFUZZER) # clang refuses a precompiled header of another visibility
        set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
endfunction()

# A platform layer: one shared copy per process, which stays loaded when the module that brought it in goes.
function(kelm_add_platform_library target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" PCH "${_KELM_LISTS}")
    add_library(${target} SHARED)
    _kelm_configure(${target})
    target_link_options(${target} PRIVATE LINKER:-z,nodelete)
    if(NOT KELM_LIBFUZZER) # there, only the program holds the sanitizers' runtime
        set_target_properties(${target} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
        target_link_options(${target} PRIVATE LINKER:--no-undefined)
    endif()
endfunction()

# A static library: every module that links it has its own copy of its state.
function(kelm_add_library target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" PCH "${_KELM_LISTS}")
    add_library(${target} STATIC)
    _kelm_configure(${target})
    _kelm_hide_symbols(${target})
endfunction()

# An unloadable module, <target>.so in bin/ or in bin/<FOLDER>. It exports the functions named in EXPORTS
# (declare them KELM_EXPORT) and nothing else, so no other object can bind to its code and pin it.
#   PRODUCT, DESCRIPTION, COMMENTS  its version facts
#   ICON                            a PNG file, embedded as KELMPLUGINICON
function(kelm_add_module target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PCH;FOLDER;ICON;${_KELM_FACTS}" "${_KELM_LISTS};EXPORTS")
    if(ARG_ICON)
        list(APPEND ARG_RESOURCES KELMPLUGINICON=${ARG_ICON})
    endif()
    add_library(${target} SHARED)
    _kelm_configure(${target})
    _kelm_describe(${target})
    _kelm_add_to_product(${target})
    _kelm_hide_symbols(${target})
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${KELM_BIN_DIR}/${ARG_FOLDER})

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: ${ARG_EXPORTS}; local: *; };\n")
    target_link_options(${target} PRIVATE LINKER:--version-script=${script} LINKER:--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# A program in bin/, with version facts like a module's.
function(kelm_add_program target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PCH;${_KELM_FACTS}" "${_KELM_LISTS}")
    add_executable(${target})
    _kelm_configure(${target})
    _kelm_describe(${target})
    _kelm_add_to_product(${target})
endfunction()

# An area's test program in tests/; CTest runs each of its tests in a process of its own.
#   NEEDS     modules and programs that the tests load or start
#   GROUPS    for tests that share a costly server: filters, each run in one process; the other tests run singly
#   THREADED  the tests use threads and no Qt, so they also run under the thread sanitizer
#   UNLISTED  CTest does not run them: they need what a clone alone lacks, and a script runs them
# Tests that show windows, through the testing support of the controls or of the workbench, carry the label "ui".
function(kelm_add_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "THREADED;UNLISTED" "" "${_KELM_LISTS};NEEDS;GROUPS")
    set(ARG_PCH test)
    list(APPEND ARG_USES KelmTestMain)
    add_executable(${target})
    _kelm_configure(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    if(ARG_NEEDS)
        add_dependencies(${target} ${ARG_NEEDS})
    endif()
    # Threaded tests use no Qt, so no test has both labels.
    if(ARG_THREADED)
        add_dependencies(threaded-tests ${target})
        set(labels LABELS threaded)
    elseif(KelmUiTesting IN_LIST ARG_USES OR KelmUiTesting IN_LIST ARG_LINKS OR KelmWorkbenchTesting IN_LIST ARG_USES
           OR KelmWorkbenchTesting IN_LIST ARG_LINKS)
        set(labels LABELS ui)
    endif()
    if(ARG_UNLISTED)
        return()
    endif()
    foreach(group IN LISTS ARG_GROUPS)
        string(REGEX REPLACE "[*/]|:.*" "" name "${target}.${group}")
        add_test(NAME ${name} COMMAND ${target} --gtest_filter=${group})
        set_tests_properties(${name} PROPERTIES TIMEOUT 600 ${labels})
    endforeach()
    if(ARG_GROUPS)
        list(JOIN ARG_GROUPS ":" grouped)
        set(others TEST_FILTER "-${grouped}")
    endif()
    gtest_discover_tests(${target} ${others} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ${labels})
endfunction()

# A benchmark program in bench/, built only by the target `benchmarks`.
function(kelm_add_benchmark target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" PCH "${_KELM_LISTS};NEEDS")
    list(APPEND ARG_USES KelmBenchSupport)
    add_executable(${target} EXCLUDE_FROM_ALL)
    _kelm_configure(${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench/bin)
    add_dependencies(benchmarks ${target})
    if(ARG_NEEDS)
        add_dependencies(${target} ${ARG_NEEDS})
    endif()
endfunction()
