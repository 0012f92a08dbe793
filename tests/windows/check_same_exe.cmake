# suslik.exe is the same bytes from any checkout: the tracked files copied
# to another folder, every file with a new time, built there as the preset
# builds it (at the same commit time, SOURCE_DATE_EPOCH), make an .exe equal
# to the build's own.
#
#   cmake -DSOURCE_DIR=… -DEXE=…/suslik.exe -DEPOCH=… -DGIT=… -DWORK_DIR=… -P check_same_exe.cmake
#
# (The Qt for Windows is found as the preset finds it: SUSLIK_QT_WINDOWS, or
# the cache.)

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
set(copy ${WORK_DIR}/another-checkout)
file(MAKE_DIRECTORY ${copy})
# (cp without -p: every file dated now.)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files -z
                COMMAND xargs -0 cp --parents -t ${copy}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "copying the tracked files of ${SOURCE_DIR} failed (${results})")
endif()

# (The time only where the build takes it from: configuring, as from git.)
foreach(step IN ITEMS "env;SOURCE_DATE_EPOCH=${EPOCH};${CMAKE_COMMAND};--preset;windows"
                      "env;${CMAKE_COMMAND};--build;--preset;windows;--target;suslik")
    execute_process(COMMAND ${CMAKE_COMMAND} -E ${step}
                    WORKING_DIRECTORY ${copy} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} in ${copy} failed:\n${output}")
    endif()
endforeach()

file(SHA256 ${EXE} ours)
file(SHA256 ${copy}/build-windows/suslik.exe theirs)
if(NOT ours STREQUAL theirs)
    execute_process(COMMAND cmp -l ${EXE} ${copy}/build-windows/suslik.exe OUTPUT_VARIABLE differences)
    string(REGEX MATCHALL "\n" lines "\n${differences}")
    list(LENGTH lines count)
    message(FATAL_ERROR "suslik.exe built in ${copy} differs in ${count} bytes (cmp -l):\n${differences}")
endif()
message("suslik.exe from another checkout: the same ${ours}")
file(REMOVE_RECURSE ${WORK_DIR})
