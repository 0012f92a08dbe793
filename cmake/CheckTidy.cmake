# Runs clang-tidy, with the checks of .clang-tidy, on every file of one
# source folder that the build compiles (build/compile_commands.json), and
# fails on any finding. When the build compiles none of them (web/ outside
# the browser build) it says so, and the test is skipped. EXTRA_ARGS, split
# as a shell splits them, go to clang after each file's own flags (the
# browser build's target and sysroot, which its compiler driver adds
# itself).
#
#   cmake -DRUN_CLANG_TIDY=… -DCLANG_TIDY=… -DBUILD_DIR=… -DSOURCE_DIR=… -DFOLDER=… -DJOBS=N
#         [-DEXTRA_ARGS=…] -P CheckTidy.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceFolders.cmake)

# The files under SOURCE_DIR/FOLDER/ that the build compiles, but for those
# that must not build; each handed to run-clang-tidy as a regular
# expression that matches it alone.
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
set(files)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    string(FIND "${file}" "${SOURCE_DIR}/${FOLDER}/" at)
    set(skip OFF)
    foreach(folder IN LISTS SUSLIK_NOT_BUILDING_FOLDERS)
        string(FIND "${file}" "${SOURCE_DIR}/${folder}/" inside)
        if(inside EQUAL 0)
            set(skip ON)
        endif()
    endforeach()
    if(at EQUAL 0 AND NOT skip)
        string(REGEX REPLACE "([][+.*()^$?|\\\\{}])" "\\\\\\1" exact "${file}")
        list(APPEND files "^${exact}$")
    endif()
endforeach()
if(NOT files)
    message("this build compiles no file of ${FOLDER}/") # (the test's skip message)
    return()
endif()
list(LENGTH files count)

separate_arguments(EXTRA_ARGS UNIX_COMMAND "${EXTRA_ARGS}")
set(extra)
foreach(argument IN LISTS EXTRA_ARGS)
    list(APPEND extra -extra-arg=${argument})
endforeach()
execute_process(COMMAND ${RUN_CLANG_TIDY} -clang-tidy-binary ${CLANG_TIDY} -p ${BUILD_DIR} -quiet -j ${JOBS}
                        ${extra} ${files}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# Only the findings: the tool's own lines and clang's counts say nothing.
string(REGEX REPLACE "[^\n]*warnings? generated\\.\n" "" output "${output}")
string(REGEX REPLACE "[^\n]*clang-tidy[^\n]* -p=[^\n]*\n" "" output "${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-tidy has findings in ${FOLDER}/ (${count} files):\n${output}")
endif()
message("clang-tidy: ${count} files of ${FOLDER}/, no finding")
