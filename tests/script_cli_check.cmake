# Runs suslik-script as a user would and checks its exit code, its output and
# the file it should leave. Used by the script_cli.* tests:
#   cmake -DDRIVER=path [-DEMULATOR=wine] -DWORKDIR=folder [-DARGS="a b"] [-DSCRIPT=lines] [-DINPUT=path]
#         [-DLINE_MB=n] [-DLINK=path] -DEXIT=n [-DSTDOUT=regex] [-DSTDERR=regex] [-DWRITES=file]
#         [-DLEAVES=file] -P script_cli_check.cmake
# SCRIPT is given on standard input; INPUT names a file given there instead.
# LINE_MB writes long-line.script, one line of that many megabytes, and
# passes it as the last argument. WORKDIR starts with an empty folder
# `pictures`; LINK is a symbolic link made there to WORKDIR/escaped.png.
# STDOUT and STDERR must match the whole of each output; WRITES is a file
# the run must leave in WORKDIR, as a PNG, and no file of its name with
# quotes around it; LEAVES is one it must not make (relative to WORKDIR, or
# absolute).

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/runtime" "${WORKDIR}/pictures")
if(DEFINED LEAVES)
    get_filename_component(LEAVES "${LEAVES}" ABSOLUTE BASE_DIR "${WORKDIR}")
    file(REMOVE "${LEAVES}")
endif()
if(DEFINED LINK)
    file(CREATE_LINK "${WORKDIR}/escaped.png" "${WORKDIR}/${LINK}" SYMBOLIC)
endif()
# A private runtime folder, as a desktop session gives one.
file(CHMOD "${WORKDIR}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${WORKDIR}/runtime")
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
if(DEFINED LINE_MB)
    string(REPEAT "x" 1048576 megabyte)
    file(WRITE "${WORKDIR}/long-line.script" "press ")
    foreach(i RANGE 1 ${LINE_MB})
        file(APPEND "${WORKDIR}/long-line.script" "${megabyte}")
    endforeach()
    file(APPEND "${WORKDIR}/long-line.script" "\n")
    list(APPEND arguments long-line.script)
endif()
if(DEFINED SCRIPT)
    file(WRITE "${WORKDIR}/input.script" "${SCRIPT}\n")
    set(INPUT "${WORKDIR}/input.script")
endif()
if(NOT DEFINED INPUT)
    set(INPUT /dev/null)
endif()

execute_process(COMMAND ${EMULATOR} "${DRIVER}" ${arguments}
                WORKING_DIRECTORY "${WORKDIR}"
                INPUT_FILE "${INPUT}"
                RESULT_VARIABLE code
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err
                TIMEOUT 60)

set(problems "")
if(NOT code STREQUAL "${EXIT}")
    string(APPEND problems "exit code ${code}, not ${EXIT}\n")
endif()
if(NOT DEFINED STDOUT)
    set(STDOUT "")
endif()
if(NOT DEFINED STDERR)
    set(STDERR "")
endif()
if(NOT out MATCHES "^${STDOUT}$")
    string(APPEND problems "standard output does not match ^${STDOUT}$\n")
endif()
if(NOT err MATCHES "^${STDERR}$")
    string(APPEND problems "standard error does not match ^${STDERR}$\n")
endif()
if(DEFINED WRITES)
    if(EXISTS "${WORKDIR}/${WRITES}")
        file(READ "${WORKDIR}/${WRITES}" signature LIMIT 4 HEX)
        if(NOT signature STREQUAL "89504e47")
            string(APPEND problems "${WRITES} is not a PNG\n")
        endif()
    else()
        string(APPEND problems "no file ${WRITES}\n")
    endif()
    if(EXISTS "${WORKDIR}/\"${WRITES}\"")
        string(APPEND problems "a file named \"${WRITES}\", with the quotes\n")
    endif()
endif()

if(DEFINED LEAVES AND EXISTS "${LEAVES}")
    string(APPEND problems "the run made ${LEAVES}\n")
endif()

if(problems)
    message(FATAL_ERROR "${DRIVER} ${ARGS}\n${problems}--- standard output ---\n${out}--- standard error ---\n${err}")
endif()
