# Starts the game as a player would, from a folder of its own (WORK_DIR/games/suslik,
# a link to PROGRAM), in a clean environment: no display, a private runtime folder,
# then the case's ENV (NAME=VALUE, |-separated) and ARGS (|-separated), under WRAPPER
# (|-separated, may be empty); %3B in ENV stands for a semicolon. Each case expects an exit status and a message:
#   EXIT      the status; 124 means the game was still running after TIMEOUT seconds
#             (it opened its window and played on)
#   STDERR    a regular expression the standard error must match; @PROGRAM@ stands for
#             the command as it was started
#
#   cmake -DPROGRAM=… -DWORK_DIR=… [-DENV=…] [-DARGS=…] [-DWRAPPER=…] -DEXIT=… -DSTDERR=… -DTIMEOUT=…
#         -P check_start.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
set(runtime ${WORK_DIR}/runtime)
set(program ${WORK_DIR}/games/suslik)
file(MAKE_DIRECTORY ${runtime} ${WORK_DIR}/games)
file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CREATE_LINK ${PROGRAM} ${program} SYMBOLIC)

foreach(name IN ITEMS DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE)
    unset(ENV{${name}})
endforeach()
set(ENV{XDG_RUNTIME_DIR} ${runtime})
string(REPLACE "|" ";" settings "${ENV}")
foreach(setting IN LISTS settings)
    string(FIND "${setting}" "=" at)
    if(at LESS 1)
        message(FATAL_ERROR "not NAME=VALUE: ${setting}")
    endif()
    string(SUBSTRING "${setting}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${setting}" ${at} -1 value)
    string(REPLACE "%3B" ";" value "${value}")
    set(ENV{${name}} "${value}")
endforeach()
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" wrapper "${WRAPPER}")

execute_process(COMMAND ${wrapper} timeout --kill-after=5 ${TIMEOUT} ${program} ${arguments}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${WORK_DIR})

string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${program}")
string(REPLACE "@PROGRAM@" "${quoted}" expected "${STDERR}")
if(NOT result STREQUAL EXIT OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "expected exit ${EXIT} and a message matching\n  ${expected}\n"
                        "got exit ${result}, and on standard error:\n${errors}")
endif()
