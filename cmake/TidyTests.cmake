# suslik_add_tidy_tests(FOLDERS folder… [EXTRA_ARGS "args"]): one test,
# lint.clang-tidy.FOLDER labelled `lint`, for each source folder, that runs
# clang-tidy with the checks of .clang-tidy on the folder's files that this
# build compiles (cmake/CheckTidy.cmake). EXTRA_ARGS, split as a shell
# splits them, go to clang after each file's own flags.
function(suslik_add_tidy_tests)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "EXTRA_ARGS" "FOLDERS")
    find_program(CLANG_TIDY NAMES clang-tidy clang-tidy-14)
    find_program(RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
    if(NOT CLANG_TIDY OR NOT RUN_CLANG_TIDY)
        message(STATUS "clang-tidy not found: the tests lint.clang-tidy.* are left out (Debian: apt-get install clang-tidy)")
        return()
    endif()
    set(jobs 2)
    foreach(folder IN LISTS arg_FOLDERS)
        set(test lint.clang-tidy.${folder})
        add_test(NAME ${test}
                 COMMAND ${CMAKE_COMMAND} -DRUN_CLANG_TIDY=${RUN_CLANG_TIDY} -DCLANG_TIDY=${CLANG_TIDY}
                         -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
                         -DJOBS=${jobs} "-DEXTRA_ARGS=${arg_EXTRA_ARGS}"
                         -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckTidy.cmake)
        set_tests_properties(${test} PROPERTIES LABELS lint PROCESSORS ${jobs}
                             SKIP_REGULAR_EXPRESSION "this build compiles no file of")
    endforeach()
endfunction()
