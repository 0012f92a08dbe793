# Where `cmake --install` puts the game. The script driver stays in the
# build tree: it is a tool for the tests and for reproducing a situation,
# not part of the game a player installs.

include(GNUInstallDirs)

set(SUSLIK_APP_ID io.github.suslik.Suslik)

install(TARGETS suslik
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)

if(UNIX AND NOT APPLE)
    # The freedesktop.org integration: a menu entry, its icon in the hicolor
    # theme at the usual sizes, and the AppStream metadata software centres
    # show.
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
endif()
