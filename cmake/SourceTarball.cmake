# The source tarball: the tree of the last commit alone (`git archive`: no
# build folder, nothing untracked), as NAME.tar.gz in OUT_DIR, with its
# SHA-256 in NAME.tar.gz.sha256 (`sha256sum -c` reads it). The same commit
# always gives the same bytes: every file dated by the commit, gzip with no
# name or time of its own. Uncommitted changes are not in it, and it says so.
#
#   cmake -DGIT=git -DSOURCE_DIR=… -DNAME=suslik-1.0.0 -DOUT_DIR=… -P SourceTarball.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SOURCE_DIR} is not a git checkout: the source tarball is made from one")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
if(changes)
    message(WARNING "uncommitted changes are not in the tarball, which holds the last commit:\n${changes}")
endif()

set(tarball ${OUT_DIR}/${NAME}.tar.gz)
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} -c "tar.tar.gz.command=gzip -cn9" archive --format=tar.gz
                        --prefix=${NAME}/ -o ${tarball} HEAD
                COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${tarball} sha256)
get_filename_component(file ${tarball} NAME)
file(WRITE ${tarball}.sha256 "${sha256}  ${file}\n")
file(SIZE ${tarball} size)
message("${tarball}: ${size} bytes, SHA-256 ${sha256}")
