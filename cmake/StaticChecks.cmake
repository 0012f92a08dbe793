# The static checks as tests, labelled `lint`: every source formatted by
# .clang-format, and clang-tidy clean with the checks of .clang-tidy, one
# test a source folder (cmake/SourceFolders.cmake) so that they run side by
# side. Every test run has them (so that no folder drifts), and
# `ctest --preset lint` runs them alone. Included by tests/; clang-tidy only in the plain
# native builds, whose compile database it reads (the sanitizers' and the
# cross builds' flags are not clang's).

include(${CMAKE_CURRENT_LIST_DIR}/SourceFolders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TidyTests.cmake)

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
suslik_add_tidy_tests(FOLDERS ${SUSLIK_SOURCE_FOLDERS})
