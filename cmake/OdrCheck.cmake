# KELM_CHECK_ODR links chosen modules and programs a second time with GCC's link-time optimiser, which compares every
# type that two sources define under one name and fails on a difference (-Wodr). The SBOM libraries share a namespace,
# and a clash there is otherwise silent: the linker keeps one of the two inline destructors or vtables, and objects of
# the other class break at run time. The real modules stay as they are; the second links only serve the check.

option(KELM_CHECK_ODR "Link the SBOM engine and console tools again with -flto -Wodr (GCC only)" OFF)
add_custom_target(odr-check)

if(KELM_CHECK_ODR)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "KELM_CHECK_ODR needs GCC")
    endif()
    # Given objects with link-time information, the linker would optimise every link that takes them, the tests'
    # too; only the second links should.
    add_link_options(-fno-use-linker-plugin)
endif()

# The static libraries of FOLDER and its subfolders, tests aside.
function(_kelm_static_libraries folder result)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    set(libraries "")
    foreach(target IN LISTS targets)
        get_target_property(kind ${target} TYPE)
        if(kind STREQUAL "STATIC_LIBRARY")
            list(APPEND libraries ${target})
        endif()
    endforeach()
    foreach(subfolder IN LISTS subfolders)
        if(NOT subfolder MATCHES "/tests$")
            _kelm_static_libraries(${subfolder} more)
            list(APPEND libraries ${more})
        endif()
    endforeach()
    set(${result} ${libraries} PARENT_SCOPE)
endfunction()

# kelm_check_odr(FOLDER folder TARGETS module-or-program...): the target `odr-check` links each of TARGETS again, with
# the same objects and libraries, after the sources of TARGETS and of the static libraries below FOLDER have been
# compiled with link-time information as well as machine code.
function(kelm_check_odr)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" FOLDER TARGETS)
    if(NOT KELM_CHECK_ODR)
        return()
    endif()
    _kelm_static_libraries(${ARG_FOLDER} libraries)
    foreach(target IN LISTS libraries ARG_TARGETS)
        target_compile_options(${target} PRIVATE -flto -ffat-lto-objects)
    endforeach()
    foreach(target IN LISTS ARG_TARGETS)
        get_target_property(kind ${target} TYPE)
        get_target_property(links ${target} LINK_LIBRARIES)
        set(check ${target}.odr)
        if(kind STREQUAL "EXECUTABLE")
            add_executable(${check} EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${target}>)
        else()
            add_library(${check} MODULE EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${target}>)
        endif()
        set_target_properties(${check} PROPERTIES LINKER_LANGUAGE CXX RUNTIME_OUTPUT_DIRECTORY
            ${PROJECT_BINARY_DIR}/odr LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/odr)
        target_link_libraries(${check} PRIVATE ${links})
        target_link_options(${check} PRIVATE -fuse-linker-plugin -flto=auto -Wodr -Werror=odr
            -Werror=lto-type-mismatch)
        add_dependencies(odr-check ${check})
    endforeach()
endfunction()
