# `cpack -G DEB` makes a package that unpacks to exactly the game's files
# under /usr, the program in /usr/games, and whose dependencies dpkg-shlibdeps found: the Qt libraries
# the game links; its home page is the metadata's; made again a second
# later, it is the same bytes.
#
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DDPKG_DEB=… -DCPACK=… -DDESKTOP_FILE_VALIDATE=… -DAPPSTREAMCLI=… -DREADELF=…
#         -DUPDATE_MIME_DATABASE=… [-DAPPSTREAM_UTIL=…] -P check_deb.cmake

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
suslik_run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB packages ${WORK_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${packages}")
endif()

set(root ${WORK_DIR}/root)
suslik_run(${DPKG_DEB} -x ${packages} ${root})
suslik_check_tree(${root} "usr/" games/suslik) # (sets SUSLIK_HOMEPAGE)

execute_process(COMMAND ${DPKG_DEB} -f ${packages} Package Version Section Homepage Depends
                OUTPUT_VARIABLE fields RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f failed on ${packages}")
endif()
foreach(field IN ITEMS "Package: suslik\n" "Version: ${VERSION}\n" "Section: games\n"
                       "Homepage: ${SUSLIK_HOMEPAGE}\n" "libqt6widgets6"
                       "libqt6gui6" "libqt6core6" "libc6" "libstdc++6")
    string(FIND "${fields}" "${field}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control fields lack \"${field}\":\n${fields}")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
suslik_run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/again)
get_filename_component(name ${packages} NAME)
file(SHA256 ${packages} first)
file(SHA256 ${WORK_DIR}/again/${name} second)
if(NOT first STREQUAL second)
    message(FATAL_ERROR "the package made again a second later differs")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
