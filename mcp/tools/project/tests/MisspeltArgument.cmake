# Compiles the sample tool with its argument misspelt, and passes if the compiler names the misspelt member.
#   cmake -DCOMPILER=... -DROOT=<source folder> -DSAMPLE=<SampleToolTests.cpp> -DOUTPUT=<copy> -P MisspeltArgument.cmake
file(READ ${SAMPLE} source)
string(REPLACE "ArgString(AArgs.Project)" "ArgString(AArgs.Projcet)" misspelt "${source}")
if(misspelt STREQUAL source)
    message(FATAL_ERROR "The sample no longer reads ArgString(AArgs.Project).")
endif()
file(WRITE ${OUTPUT} "${misspelt}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} ${OUTPUT}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
    message(FATAL_ERROR "The sample compiles with a misspelt argument.")
elseif(NOT errors MATCHES "has no member named 'Projcet'")
    message(FATAL_ERROR "The sample fails to compile for another reason:\n${errors}")
endif()
