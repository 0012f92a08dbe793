# cmake -DNATIVE=suslik-script -DWINE=wine64 -DWINDOWS=suslik-script.exe -DSCRIPT=FILE -DWORK_DIR=DIR
#       -P compare_drivers.cmake
#
# Runs SCRIPT through the native script driver and through the Windows one
# under Wine, each in a folder of its own, and fails unless both give the
# same standard output, standard error and exit code, byte for byte.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${NATIVE}")
    message(FATAL_ERROR "no native script driver at ${NATIVE}: build the default preset first "
                        "(./dev.sh test does), or set SUSLIK_NATIVE_BUILD_DIR")
endif()

foreach(side IN ITEMS native windows)
    file(REMOVE_RECURSE ${WORK_DIR}/${side})
    file(MAKE_DIRECTORY ${WORK_DIR}/${side})
endforeach()
execute_process(COMMAND ${NATIVE} ${SCRIPT} WORKING_DIRECTORY ${WORK_DIR}/native
                OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err RESULT_VARIABLE native_code)
execute_process(COMMAND ${WINE} ${WINDOWS} ${SCRIPT} WORKING_DIRECTORY ${WORK_DIR}/windows
                OUTPUT_VARIABLE windows_out ERROR_VARIABLE windows_err RESULT_VARIABLE windows_code)

set(differences)
foreach(what IN ITEMS out err code)
    if(NOT native_${what} STREQUAL windows_${what})
        list(APPEND differences ${what})
        message("--- native ${what}:\n${native_${what}}\n--- windows ${what}:\n${windows_${what}}")
    endif()
endforeach()
if(differences)
    message(FATAL_ERROR "the Windows driver differs from the native one in: ${differences}")
endif()
message("same output (${native_code}): ${SCRIPT}")
