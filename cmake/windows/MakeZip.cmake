# cmake -DEXE=… -DSOURCE_DIR=… -DNAME=… -DVERSION=… -DQT_VERSION=… -DQT_SOURCE_VERSION=… -DWORK_DIR=… -DOUT=…
#       -P MakeZip.cmake
#
# The zip a Windows player downloads: one folder NAME with suslik.exe, the
# licence, the read-me (its keys from README.md's table), SOURCE.txt (where
# the source is, how to rebuild and relink) and licences/ (every library
# linked in: cmake/windows/Licences.cmake), with CRLF line ends for Notepad.
# The licence is the top-level LICENSE, taken whenever the tree has it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReadMeKeys.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Licences.cmake)

suslik_readme_keys(${SOURCE_DIR}/README.md KEYS)
# The game's source: the repository the metadata's bug tracker belongs to.
file(READ ${SOURCE_DIR}/packaging/io.github.suslik.Suslik.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<url type=\"bugtracker\">(https://[^<]+)/issues</url>")
    message(FATAL_ERROR "the AppStream metadata has no bug tracker of a repository")
endif()
set(HOMEPAGE_SOURCE ${CMAKE_MATCH_1})

function(write_for_windows source destination)
    file(READ ${source} text)
    foreach(name IN ITEMS VERSION KEYS QT_VERSION QT_SOURCE_VERSION HOMEPAGE_SOURCE)
        string(REPLACE "@${name}@" "${${name}}" text "${text}")
    endforeach()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${destination} "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(dir ${WORK_DIR}/${NAME})
file(MAKE_DIRECTORY ${dir})

file(COPY_FILE ${EXE} ${dir}/suslik.exe)

write_for_windows(${SOURCE_DIR}/packaging/windows/README.txt ${dir}/README.txt)
write_for_windows(${SOURCE_DIR}/packaging/windows/SOURCE.txt ${dir}/SOURCE.txt)
foreach(licence IN LISTS SUSLIK_WINDOWS_LICENCES)
    string(REPLACE "|" ";" licence "${licence}")
    list(GET licence 0 name)
    list(GET licence 1 file)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: the zip cannot carry ${name}")
    endif()
    write_for_windows(${file} ${dir}/licences/${name})
endforeach()
if(EXISTS ${SOURCE_DIR}/LICENSE)
    write_for_windows(${SOURCE_DIR}/LICENSE ${dir}/LICENSE.txt)
else()
    message(WARNING "no LICENSE at the top of the tree: the zip goes without a licence")
endif()

# The same bytes from the same files: every entry dated by the commit
# (SOURCE_DATE_EPOCH, which the build gives every step: cmake/Reproducible.cmake),
# and no extra fields (Info-ZIP's -X), which would carry access times and owners.
set(date "2000-01-01 00:00:00 UTC")
if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(date "@$ENV{SOURCE_DATE_EPOCH}")
endif()
find_program(ZIP zip REQUIRED)
file(REMOVE ${OUT})
file(GLOB_RECURSE entries RELATIVE ${WORK_DIR} ${dir}/*)
list(SORT entries)
execute_process(COMMAND touch -d ${date} ${dir} ${dir}/licences ${entries}
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X -D -9 ${OUT} ${entries}
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
