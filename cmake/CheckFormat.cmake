# Fails, listing what clang-format would change, unless every C++ source and
# header of the tree is formatted by .clang-format.
#
#   cmake -DCLANG_FORMAT=… -DSOURCE_DIR=… -P CheckFormat.cmake

include(${CMAKE_CURRENT_LIST_DIR}/SourceFolders.cmake)

set(sources)
foreach(dir IN LISTS SUSLIK_SOURCE_FOLDERS)
    file(GLOB_RECURSE found ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
endforeach()
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "not formatted by .clang-format; run clang-format -i on these:\n${output}")
endif()
