# cmake -DZIP=suslik-V-windows-x64.zip -DSOURCE_DIR=… -DWORK_DIR=DIR -P check_zip.cmake
#
# The zip a Windows player downloads: one folder named like the zip, with
# the game, its licence, its read-me, where its source is, and the licence
# and notices of every library linked in; every text with Windows' line
# ends, and each saying what it must.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/windows/ReadMeKeys.cmake)

get_filename_component(name ${ZIP} NAME)
string(REGEX REPLACE "\\.zip$" "" name "${name}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)

set(texts LICENSE.txt README.txt SOURCE.txt licences/GCC-runtime.txt licences/GPL-3.txt licences/LGPL-3.txt
          licences/MinGW-w64-runtime.txt licences/Qt.txt)
file(GLOB_RECURSE entries RELATIVE ${WORK_DIR}/${name} ${WORK_DIR}/*)
list(SORT entries)
set(want ${texts} suslik.exe)
list(SORT want)
if(NOT entries STREQUAL want)
    message(FATAL_ERROR "the zip's folder ${name}/ holds ${entries}, not ${want}")
endif()
set(problems)
foreach(text IN LISTS texts)
    # (As hex, a space before each byte: file(READ) as text would drop the CRs.)
    file(READ ${WORK_DIR}/${name}/${text} bytes HEX)
    string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
    string(REPLACE " 0d 0a" " CRLF" bytes "${bytes}")
    string(FIND "${bytes}" " CRLF" crlf)
    string(FIND "${bytes}" " 0a" lf)
    if(crlf EQUAL -1 OR NOT lf EQUAL -1)
        list(APPEND problems "${text} does not end its lines with CR LF")
    endif()
endforeach()

# What each must say, as "FILE|TEXT" (the text with its line ends as LF,
# and each run of spaces and line ends as one space).
suslik_readme_keys(${SOURCE_DIR}/README.md keys)
string(REPLACE ";" "<semicolon>" keys "${keys}")
string(REGEX REPLACE "\n$" "" keys "${keys}")
string(REPLACE "\n" ";" keys "${keys}")
list(TRANSFORM keys PREPEND "README.txt|")
# clang-format off
set(musts
    "README.txt|The field starts empty: let out a suslik with Alt+S"
    "README.txt|a step every 5 seconds at first"
    "README.txt|64-bit Windows 10 or 11"
    "README.txt|(SmartScreen): suslik.exe is not signed"
    "README.txt|\"More info\", then \"Run anyway\""
    ${keys}
    "SOURCE.txt|apt-get source qt6-base="
    "SOURCE.txt|SUSLIK_QT_WINDOWS=/path/to/qt cmake --preset windows"
    "SOURCE.txt|The game: https://"
    "licences/Qt.txt|Upstream-Name: qtbase"
    "licences/Qt.txt|Files: src/3rdparty/freetype/*"
    "licences/Qt.txt|Files: src/3rdparty/harfbuzz-ng/*"
    "licences/Qt.txt|Files: src/3rdparty/libpng/"
    "licences/Qt.txt|Files: src/3rdparty/pcre2/src/*"
    "licences/Qt.txt|src/3rdparty/zlib/src/*"
    "licences/Qt.txt|License: FTL"
    "licences/LGPL-3.txt|GNU LESSER GENERAL PUBLIC LICENSE Version 3"
    "licences/GPL-3.txt|GNU GENERAL PUBLIC LICENSE Version 3"
    "licences/GCC-runtime.txt|GCC RUNTIME LIBRARY EXCEPTION"
    "licences/MinGW-w64-runtime.txt|Files: mingw-w64-libraries/winpthreads/*")
# clang-format on
foreach(must IN LISTS musts)
    string(FIND "${must}" "|" bar)
    string(SUBSTRING "${must}" 0 ${bar} file)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${must}" ${bar} -1 text)
    string(REGEX REPLACE "[ \n]+" " " text "${text}")
    file(READ ${WORK_DIR}/${name}/${file} content)
    string(REGEX REPLACE "[ \r\n]+" " " content "${content}")
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
        list(APPEND problems "${file} does not say \"${text}\"")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "${ZIP}:\n  ${problems}")
endif()
message("${ZIP}: ${entries}")
