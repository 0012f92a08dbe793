# Run by `cpack -G DEB` on the staged files, before they are packed (see
# CPACK_PRE_BUILD_SCRIPTS in cmake/Packaging.cmake): the Debian package puts
# the game where Debian's policy puts games, /usr/games, and strips the
# program's notes that only the build needs. A plain `cmake --install` keeps
# it in bin/.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# The package's members and their files dated by the commit
# (cmake/Reproducible.cmake), unless the caller gives a time of its own.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SUSLIK_SOURCE_DATE_EPOCH})
endif()

set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${usr}/bin/suslik)
    message(FATAL_ERROR "DebianLayout: ${usr}/bin/suslik was not staged")
endif()
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/suslik ${usr}/games/suslik)
file(GLOB left ${usr}/bin/*)
if(NOT left)
    file(REMOVE_RECURSE ${usr}/bin)
endif()
execute_process(COMMAND ${CPACK_SUSLIK_STRIP} --remove-section=.comment --remove-section=.note
                        ${usr}/games/suslik
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "DebianLayout: ${CPACK_SUSLIK_STRIP} failed on ${usr}/games/suslik")
endif()
