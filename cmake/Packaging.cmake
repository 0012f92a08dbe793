# `cpack -G DEB` in the build tree makes a Debian package of what
# cmake/Install.cmake installs, laid out as Debian lays out a game (see
# cmake/DebianLayout.cmake and docs/packaging.md). Its run-time dependencies (the Qt libraries
# and what they need) come from dpkg-shlibdeps, not from a list kept here.

set(CPACK_PACKAGE_NAME suslik)
set(CPACK_PACKAGE_VENDOR "The suslik developers")
set(CPACK_PACKAGE_CONTACT "The suslik developers <suslik@users.noreply.github.com>")
# The home page; the bug tracker is in the manual page's BUGS, the AppStream
# metadata and the copyright file (all checked against the metadata's).
set(CPACK_PACKAGE_HOMEPAGE_URL https://suslik.github.io/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A small arcade game. A gunner stands at the bottom of a square field.
Susliks (ground squirrels) climb out of holes and walk slowly down towards
the bottom edge; shoot them before one gets through. Seven weapons, a trophy
for every kill, ammunition earned by kills, and a nuclear bomb every hundred
kills.")
set(CPACK_STRIP_FILES ON)
# The Debian layout: the program in /usr/games, stripped as dh_strip would.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_SUSLIK_STRIP ${CMAKE_STRIP})
set(CPACK_PACKAGE_INSTALL_DIRECTORY suslik)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Native windows on a Wayland desktop, rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)

# The source tarball, the last commit's tree alone, and its SHA-256:
# `cmake --build build --target dist` makes build/suslik-VERSION.tar.gz and
# its .sha256.
find_package(Git QUIET)
if(GIT_FOUND)
    add_custom_target(dist
        COMMAND ${CMAKE_COMMAND} -DGIT=${GIT_EXECUTABLE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                -DNAME=suslik-${PROJECT_VERSION} -DOUT_DIR=${PROJECT_BINARY_DIR}
                -P ${CMAKE_CURRENT_LIST_DIR}/SourceTarball.cmake
        COMMENT "Making suslik-${PROJECT_VERSION}.tar.gz from the last commit"
        VERBATIM)
endif()
