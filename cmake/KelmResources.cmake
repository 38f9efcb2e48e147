# Embeds named data in modules and programs, as ELF notes that platform/os/Resources.h reads.

# Appends to `notes` the assembler lines of one note. Type 1 is plain data, type 2 a table of key=text lines.
macro(_kelm_add_note type name file)
    get_filename_component(path ${file} ABSOLUTE)
    list(APPEND files ${path})
    string(APPEND notes "    .long 5, 2f - 1f, ${type}\n    .asciz \"Kelm\"\n    .balign 4\n"
                        "1:  .asciz \"${name}\"\n    .incbin \"${path}\"\n2:  .balign 4\n")
endmacro()

# Stops the configuration when a table of German texts names a key twice: only the first text would ever show.
function(_kelm_check_german_table file)
    get_filename_component(path ${file} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} content)
    # No key holds a semicolon, and in a text it would split CMake's list.
    string(REPLACE ";" "" content "\n${content}")
    string(REGEX MATCHALL "\n[^#=\n][^=\n]*=" keys "${content}")
    list(TRANSFORM keys REPLACE "^\n(.*)=$" "\\1")
    list(TRANSFORM keys STRIP)
    list(TRANSFORM keys TOLOWER)
    set(seen "")
    foreach(key IN LISTS keys)
        if(key IN_LIST seen)
            message(FATAL_ERROR "${path}: the key ${key} is given twice")
        endif()
        list(APPEND seen ${key})
    endforeach()
    _kelm_check_german_spelling(${path} "${content}")
endfunction()

# Words whose "ae", "oe" or "ue" is no umlaut: names and English words that German texts quote.
set(_KELM_GERMAN_SPELLING_EXCEPTIONS israel michael true issue issues value values newvalue continue setvalue valuepattern)

# Stops the configuration when a German text spells an umlaut or an ß in ASCII ("fuer", "Schliessen"): a person
# reads these texts, and the tables write them as German is written. "ue" after a vowel or q ("neue", "Quelle"),
# "uell" ("aktuell") and "zuerst" are genuine; of "ss", only the spellings that German never writes are caught.
function(_kelm_check_german_spelling path content)
    string(REGEX REPLACE "\\\\[ntr]" " " content "${content}")
    string(REGEX REPLACE "[][\\]" " " content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number -1)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[^#=][^=]*=(.*)$")
            continue()
        endif()
        string(REGEX MATCHALL "[A-Za-z]+" words "${CMAKE_MATCH_1}")
        foreach(word IN LISTS words)
            string(TOLOWER ${word} lower)
            if(lower IN_LIST _KELM_GERMAN_SPELLING_EXCEPTIONS)
                continue()
            endif()
            set(rest ${word})
            # A word in capitals ("LOESCHT") is checked as it is written in small letters.
            if(word MATCHES "^[A-Z]+$")
                set(rest ${lower})
            endif()
            string(REGEX REPLACE "uell|zuerst" "" rest ${rest})
            if(rest MATCHES "[AaOo]e|Ue|(^|[^aeqQ])ue|iess|eiss|^[Gg]ross|^[Aa]usser")
                message(FATAL_ERROR "${path}:${number}: \"${word}\" spells an umlaut or an ß in ASCII; "
                                    "write ä, ö, ü, Ä, Ö, Ü or ß")
            endif()
        endforeach()
    endforeach()
endfunction()

# Gives a target resources. A static library passes its own on to every module and program that links it.
#   GERMAN     UTF-8 files of key=text lines ('#' starts a comment line); each text is the resource "DE.<key>"
#   RESOURCES  NAME=file pairs
#   VERSION    a file of key=text lines; see kelm_add_version_facts
function(kelm_add_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" VERSION "GERMAN;RESOURCES")
    set(notes "")
    set(files "")
    foreach(table IN LISTS ARG_GERMAN)
        _kelm_check_german_table(${table})
        _kelm_add_note(2 DE. ${table})
    endforeach()
    if(ARG_VERSION)
        _kelm_add_note(2 VERSION. ${ARG_VERSION})
    endif()
    foreach(resource IN LISTS ARG_RESOURCES)
        if(NOT resource MATCHES "^([^=]+)=(.+)$")
            message(FATAL_ERROR "${target}: the resource '${resource}' is not of the form NAME=file")
        endif()
        _kelm_add_note(1 ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endforeach()
    if(NOT files)
        return()
    endif()

    set(number 1)
    while(TARGET ${target}_Resources${number})
        math(EXPR number "${number} + 1")
    endwhile()
    set(holder ${target}_Resources${number})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${holder}.cpp)
    file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
        "asm(R\"(\n    .pushsection .note.kelm, \"a\", %note\n    .balign 4\n@notes@    .popsection\n)\");\n")
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${files}")
    add_library(${holder} OBJECT ${source})
    # The compiler cache cannot see through .incbin.
    set_target_properties(${holder} PROPERTIES CXX_COMPILER_LAUNCHER "")

    # The linker would never pull an object without symbols out of an archive, so it goes on the link line instead.
    get_target_property(kind ${target} TYPE)
    if(kind MATCHES "^(STATIC|OBJECT|INTERFACE)_LIBRARY$")
        target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${holder}>)
    else()
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${holder}>)
    endif()
endfunction()

# Gives a module or program the facts that ReadVersionResource reports. The version is the project's.
function(kelm_add_version_facts target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PRODUCT;DESCRIPTION;COMMENTS" "")
    if(NOT ARG_PRODUCT)
        set(ARG_PRODUCT ${target})
    endif()
    set(facts ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.txt)
    file(CONFIGURE OUTPUT ${facts} @ONLY CONTENT [[
ProductName=@ARG_PRODUCT@
FileDescription=@ARG_DESCRIPTION@
Comments=@ARG_COMMENTS@
FileVersion=@PROJECT_VERSION@.0
ProductVersion=@PROJECT_VERSION@.0
CompanyName=Quarnel Systems
LegalCopyright=Copyright © Quarnel Systems
WebURL=@PROJECT_HOMEPAGE_URL@
]])
    kelm_add_resources(${target} VERSION ${facts})
endfunction()
