# `cmake --install` into a fresh prefix installs exactly the game's files,
# the program with no RUNPATH, and the desktop entry and AppStream metadata pass their validators.
#
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DDESKTOP_FILE_VALIDATE=… -DAPPSTREAMCLI=… -DREADELF=…
#         -DUPDATE_MIME_DATABASE=… [-DAPPSTREAM_UTIL=…] -P check_install.cmake

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
suslik_run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
suslik_check_tree(${prefix} "" bin/suslik)
file(REMOVE_RECURSE ${WORK_DIR})
