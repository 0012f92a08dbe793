# assets/pictures/build.sh, run into a folder of its own, gives every
# committed picture and the contact sheet byte for byte: the sources and the
# PNGs agree, and regenerating leaves the tree clean.
#
#   cmake -DSOURCE_DIR=… -DWORK_DIR=… -P check_pictures.cmake

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${SOURCE_DIR}/assets/pictures/build.sh --out ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "build.sh failed (${result}):\n${output}")
endif()

file(GLOB made RELATIVE ${WORK_DIR} ${WORK_DIR}/assets/*.png)
file(GLOB committed RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/assets/*.png)
if(NOT made STREQUAL committed)
    message(FATAL_ERROR "build.sh made\n  ${made}\nthe tree holds\n  ${committed}")
endif()
set(differ)
foreach(file IN LISTS made ITEMS docs/pictures.png)
    file(SHA256 ${WORK_DIR}/${file} new)
    file(SHA256 ${SOURCE_DIR}/${file} old)
    if(NOT new STREQUAL old)
        list(APPEND differ ${file})
    endif()
endforeach()
if(differ)
    message(FATAL_ERROR "regenerated, these differ from the tree: ${differ}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
