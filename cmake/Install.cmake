# Where `cmake --install` puts the game. The script driver stays in the
# build tree: it is a tool for the tests and for reproducing a situation,
# not part of the game a player installs.

include(GNUInstallDirs)

set(SUSLIK_APP_ID io.github.suslik.Suslik)

# Under Wayland the window's app id, which docks match against the desktop
# entry's name.
target_compile_definitions(suslik PRIVATE SUSLIK_APP_ID="${SUSLIK_APP_ID}")

# The installed program finds Qt where the system keeps it: no RUNPATH of the
# build tree, nor Qt's default `$ORIGIN:$ORIGIN/../lib` for a bundled layout.
# A Qt outside the system's folders stays on the path the build linked it
# from.
set_target_properties(suslik PROPERTIES INSTALL_RPATH "" INSTALL_RPATH_USE_LINK_PATH ON)

install(TARGETS suslik
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)

if(UNIX AND NOT APPLE)
    # The freedesktop.org integration: a menu entry, its icon in the hicolor
    # theme at the usual sizes, the AppStream metadata software centres show,
    # and the MIME type of recordings.
    add_executable(suslik-make-icons ${PROJECT_SOURCE_DIR}/packaging/make_icons.cpp)
    target_link_libraries(suslik-make-icons PRIVATE Qt6::Gui)

    set(SUSLIK_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
    set(SUSLIK_ICON_SIZES 16 22 24 32 48 64 128 256)
    set(SUSLIK_ICONS)
    foreach(size IN LISTS SUSLIK_ICON_SIZES)
        list(APPEND SUSLIK_ICONS ${SUSLIK_ICON_DIR}/${size}x${size}/apps/${SUSLIK_APP_ID}.png)
    endforeach()
    add_custom_command(OUTPUT ${SUSLIK_ICONS}
        COMMAND suslik-make-icons ${PROJECT_SOURCE_DIR}/assets/suslik.png ${SUSLIK_ICON_DIR} ${SUSLIK_APP_ID}
        DEPENDS suslik-make-icons ${PROJECT_SOURCE_DIR}/assets/suslik.png
        COMMENT "Making the desktop icons from assets/suslik.png"
        VERBATIM)
    add_custom_target(suslik-icons ALL DEPENDS ${SUSLIK_ICONS})

    install(DIRECTORY ${SUSLIK_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SUSLIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SUSLIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The type of the game's recordings, which the entry opens.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SUSLIK_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${SUSLIK_APP_ID}.xml)

    # The manual page (section 6, games) and the changelog, compressed as
    # Debian wants them: the best compression, no name or time stamp inside.
    find_program(GZIP gzip REQUIRED)
    set(SUSLIK_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
    set(SUSLIK_COMPRESSED)
    foreach(file IN ITEMS suslik.6 changelog)
        set(compressed ${SUSLIK_DOC_DIR}/${file}.gz)
        add_custom_command(OUTPUT ${compressed}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${SUSLIK_DOC_DIR}
            COMMAND ${GZIP} -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/${file} > ${compressed}
            DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${file}
            COMMENT "Compressing packaging/${file}")
        list(APPEND SUSLIK_COMPRESSED ${compressed})
    endforeach()
    add_custom_target(suslik-docs ALL DEPENDS ${SUSLIK_COMPRESSED})
    install(FILES ${SUSLIK_DOC_DIR}/suslik.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    # The licence in Debian's machine-readable form, and the changelog.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${SUSLIK_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Everything `cmake --install` installs, and nothing else: what the release
# preset builds.
add_custom_target(installable)
add_dependencies(installable suslik)
if(TARGET suslik-icons)
    add_dependencies(installable suslik-icons suslik-docs)
endif()
