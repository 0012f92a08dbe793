# The static checks as tests, labelled `lint`: every source formatted by
# .clang-format, and clang-tidy clean with the checks of .clang-tidy, one
# test a source folder (cmake/SourceFolders.cmake) so that they run side by
# side. Every test run has them (so that no folder drifts), and
# `ctest --preset lint` runs them alone. Included by tests/; clang-tidy only in the plain
# native builds, whose compile database it reads (the sanitizers' and the
# cross builds' flags are not clang's).

include(${CMAKE_CURRENT_LIST_DIR}/SourceFolders.cmake)

find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    add_test(NAME format.clang-format
             COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                     -P ${CMAKE_CURRENT_LIST_DIR}/CheckFormat.cmake)
    set_tests_properties(format.clang-format PROPERTIES LABELS lint)
endif()

if(CMAKE_CROSSCOMPILING OR SUSLIK_SANITIZE OR NOT CMAKE_EXPORT_COMPILE_COMMANDS)
    return()
endif()
find_program(CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(NOT CLANG_TIDY OR NOT RUN_CLANG_TIDY)
    message(STATUS "clang-tidy not found: the tests lint.clang-tidy.* are left out (Debian: apt-get install clang-tidy)")
    return()
endif()
set(jobs 2)
foreach(folder IN LISTS SUSLIK_SOURCE_FOLDERS)
    set(test lint.clang-tidy.${folder})
    add_test(NAME ${test}
             COMMAND ${CMAKE_COMMAND} -DRUN_CLANG_TIDY=${RUN_CLANG_TIDY} -DCLANG_TIDY=${CLANG_TIDY}
                     -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
                     -DJOBS=${jobs} -P ${CMAKE_CURRENT_LIST_DIR}/CheckTidy.cmake)
    set_tests_properties(${test} PROPERTIES LABELS lint PROCESSORS ${jobs}
                         SKIP_REGULAR_EXPRESSION "this build compiles no file of")
endforeach()
