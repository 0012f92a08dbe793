# Without GoogleTest and Google Benchmark (as on a Windows or macOS machine
# with Qt alone) the game still configures, and configuring says what it
# leaves out.
#
#   cmake -DSOURCE_DIR=… -DWORK_DIR=… -DGENERATOR=… -P check_configure_without_test_libraries.cmake

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring without the test libraries failed:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " output "${output}")
foreach(notice IN ITEMS "the benchmarks are not built" "the tests are not built")
    string(FIND "${output}" "${notice}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "configuring did not say \"${notice}\":\n${output}")
    endif()
endforeach()
