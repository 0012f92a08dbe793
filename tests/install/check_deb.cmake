# `cpack -G DEB` makes a package that unpacks to exactly the game's files
# under /usr, the program in /usr/games, and whose dependencies dpkg-shlibdeps found: the Qt libraries
# the game links.
#
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DDPKG_DEB=… -DCPACK=… -DDESKTOP_FILE_VALIDATE=… -DAPPSTREAMCLI=… -DREADELF=…
#         -P check_deb.cmake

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
suslik_check_tree(${root} "usr/" games/suslik)

execute_process(COMMAND ${DPKG_DEB} -f ${packages} Package Version Section Depends
                OUTPUT_VARIABLE fields RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f failed on ${packages}")
endif()
foreach(field IN ITEMS "Package: suslik\n" "Version: ${VERSION}\n" "Section: games\n" "libqt6widgets6"
                       "libqt6gui6" "libqt6core6" "libc6" "libstdc++6")
    string(FIND "${fields}" "${field}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control fields lack \"${field}\":\n${fields}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
