# The same sources make the same bytes, from any checkout: whatever a build
# step would stamp with the time it runs, or with a file's time, gets the
# time of the commit instead (SOURCE_DATE_EPOCH, as reproducible-builds.org
# defines it). Qt's resource compiler stores a time for every picture, and
# CPack dates the package's members.
#
# The time: SOURCE_DATE_EPOCH from the environment when it is set, else the
# last commit's, else (a tree unpacked from the source tarball, whose files
# all carry the commit's time) the time of CMakeLists.txt.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(SUSLIK_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                        OUTPUT_VARIABLE SUSLIK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # A new commit configures again, for its time.
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
                        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
        endif()
    endif()
    if(NOT SUSLIK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt SUSLIK_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
if(NOT SUSLIK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${SUSLIK_SOURCE_DATE_EPOCH}'")
endif()

# Every custom build step (rcc among them) runs with it.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SUSLIK_SOURCE_DATE_EPOCH}")
# And CPack, through cmake/DebianLayout.cmake.
set(CPACK_SUSLIK_SOURCE_DATE_EPOCH ${SUSLIK_SOURCE_DATE_EPOCH})
