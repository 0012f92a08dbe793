# Debian's lintian judges a fresh package: no error, and no warning, info or
# pedantic tag unless docs/packaging.md keeps it, with its reason, in its
# table of tags.
#
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DCPACK=… -DLINTIAN=… -DNOTE=docs/packaging.md -P check_lintian.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB package ${WORK_DIR}/*.deb)
if(NOT result EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()

execute_process(COMMAND ${LINTIAN} --display-info --pedantic --fail-on none ${package}
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian did not run (${result}):\n${report}${errors}")
endif()
message(STATUS "lintian on ${package}:\n${report}")

# The kept tags: rows "| `tag` | why |" of the note's table.
file(STRINGS ${NOTE} rows REGEX "^\\| `[a-z0-9+.-]+` \\| [^|]*[a-z][^|]* \\|$")
set(kept)
foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| `([a-z0-9+.-]+)`" _ "${row}")
    list(APPEND kept ${CMAKE_MATCH_1})
endforeach()

string(REPLACE "\n" ";" lines "${report}")
set(faults)
foreach(line IN LISTS lines)
    if(line MATCHES "^([EWIPX]): [^ ]+: ([^ ]+)")
        set(level ${CMAKE_MATCH_1})
        set(tag ${CMAKE_MATCH_2})
        if(level STREQUAL "E")
            list(APPEND faults "an error: ${line}")
        elseif(NOT tag IN_LIST kept)
            list(APPEND faults "not explained in ${NOTE}: ${line}")
        endif()
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "lintian:\n  ${faults}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
