# The source tarball (cmake/SourceTarball.cmake) holds the committed tree
# alone, under one folder suslik-VERSION/: exactly the files git tracks, no
# build folder; its .sha256 is its SHA-256; made again a second later, it
# is the same bytes.
#
#   cmake -DGIT=… -DSOURCE_DIR=… -DNAME=suslik-1.0.0 -DWORK_DIR=… -P check_source_tarball.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(make -DGIT=${GIT} -DSOURCE_DIR=${SOURCE_DIR} -DNAME=${NAME} -P ${SOURCE_DIR}/cmake/SourceTarball.cmake)
foreach(run IN ITEMS first again)
    execute_process(COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${WORK_DIR}/${run} ${make}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "making the source tarball failed:\n${output}") # (not a checkout: skipped)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
endforeach()
set(tarball ${WORK_DIR}/first/${NAME}.tar.gz)
file(SHA256 ${tarball} first)
file(SHA256 ${WORK_DIR}/again/${NAME}.tar.gz again)
if(NOT first STREQUAL again)
    message(FATAL_ERROR "the source tarball made again a second later differs")
endif()
file(READ ${tarball}.sha256 line)
if(NOT line STREQUAL "${first}  ${NAME}.tar.gz\n")
    message(FATAL_ERROR "${NAME}.tar.gz.sha256 holds '${line}', not its SHA-256 ${first}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${tarball} OUTPUT_VARIABLE entries COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" entries "${entries}")
string(REPLACE "\n" ";" entries "${entries}")
list(FILTER entries EXCLUDE REGEX "/$") # the folders
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" tracked "${tracked}")
string(REPLACE "\n" ";" tracked "${tracked}")
list(TRANSFORM tracked PREPEND ${NAME}/)
suslik_check_same_files("the source tarball is not the tracked tree" "${entries}" "${tracked}")
list(LENGTH entries count)
file(SIZE ${tarball} size)
message("${NAME}.tar.gz: the ${count} tracked files, ${size} bytes, SHA-256 ${first}")
file(REMOVE_RECURSE ${WORK_DIR})
