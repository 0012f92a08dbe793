# cmake -DZIP=suslik-V-windows-x64.zip -DWORK_DIR=DIR -P check_zip.cmake
#
# The zip a Windows player downloads: one folder named like the zip, with
# the game, its licence and its read-me, both with Windows' line ends.
cmake_minimum_required(VERSION 3.25)

get_filename_component(name ${ZIP} NAME)
string(REGEX REPLACE "\\.zip$" "" name "${name}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE entries RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(SORT entries)
set(want ${name}/LICENSE.txt ${name}/README.txt ${name}/suslik.exe)
if(NOT entries STREQUAL want)
    message(FATAL_ERROR "the zip holds ${entries}, not ${want}")
endif()
foreach(text IN ITEMS LICENSE.txt README.txt)
    # (As hex, byte by byte: file(READ) as text would drop the CRs.)
    file(READ ${WORK_DIR}/${name}/${text} bytes HEX)
    if(bytes MATCHES "^(..)*([^0].|0[^d])0a" OR bytes MATCHES "^0a" OR NOT bytes MATCHES "^(..)*0d0a")
        message(FATAL_ERROR "${text} does not end its lines with CR LF")
    endif()
endforeach()
message("${ZIP}: ${entries}")
