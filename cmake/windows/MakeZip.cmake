# cmake -DEXE=… -DSOURCE_DIR=… -DNAME=… -DVERSION=… -DWORK_DIR=… -DOUT=… -P MakeZip.cmake
#
# The zip a Windows player downloads: one folder NAME with suslik.exe, the
# licence and the read-me, with CRLF line ends for Notepad.
# The licence is the top-level LICENSE, taken whenever the tree has it.
cmake_minimum_required(VERSION 3.25)

function(write_for_windows source destination)
    file(READ ${source} text)
    string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${destination} "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(dir ${WORK_DIR}/${NAME})
file(MAKE_DIRECTORY ${dir})

file(COPY_FILE ${EXE} ${dir}/suslik.exe)

write_for_windows(${SOURCE_DIR}/packaging/windows/README.txt ${dir}/README.txt)
if(EXISTS ${SOURCE_DIR}/LICENSE)
    write_for_windows(${SOURCE_DIR}/LICENSE ${dir}/LICENSE.txt)
else()
    message(WARNING "no LICENSE at the top of the tree: the zip goes without a licence")
endif()

# The same bytes from the same files: one fixed time for every entry, and
# no extra fields (Info-ZIP's -X), which would carry access times and owners.
find_program(ZIP zip REQUIRED)
file(REMOVE ${OUT})
file(GLOB entries RELATIVE ${WORK_DIR} ${dir}/*)
list(SORT entries)
execute_process(COMMAND touch -d "2000-01-01 00:00:00 UTC" ${dir} ${entries}
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X -D -9 ${OUT} ${entries}
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
