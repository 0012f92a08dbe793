# The Windows build (preset `windows`: MinGW-w64 and the static Qt of
# tools/windows/build-qt.sh): suslik.exe's icon, manifest and version information,
# GoogleTest built for Windows, and the zip a player downloads.

# Tools that run on the build machine. Cross-compiling, they are built
# apart, with the machine's own compiler and Qt; on Windows itself, here.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(SUSLIK_HOST_TOOLS ${PROJECT_BINARY_DIR}/host-tools)
    ExternalProject_Add(suslik_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/windows/host
        BINARY_DIR ${SUSLIK_HOST_TOOLS}
        CMAKE_ARGS -DSUSLIK_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${SUSLIK_HOST_TOOLS}/suslik-make-icons ${SUSLIK_HOST_TOOLS}/suslik-make-ico
                         ${SUSLIK_HOST_TOOLS}/suslik-shot-check)
    set(make_icons ${SUSLIK_HOST_TOOLS}/suslik-make-icons)
    set(make_ico ${SUSLIK_HOST_TOOLS}/suslik-make-ico)
    set(host_tools suslik_host_tools)
else()
    add_executable(suslik-make-icons ${PROJECT_SOURCE_DIR}/packaging/make_icons.cpp)
    target_link_libraries(suslik-make-icons PRIVATE Qt6::Gui)
    add_executable(suslik-make-ico ${PROJECT_SOURCE_DIR}/tools/windows/make_ico.cpp)
    target_link_libraries(suslik-make-ico PRIVATE Qt6::Gui)
    set(make_icons suslik-make-icons)
    set(make_ico suslik-make-ico)
    set(host_tools suslik-make-icons suslik-make-ico)
endif()

# The icon: the desktop icons of the Linux build (nearest-neighbour, the
# backdrop transparent), the sizes Windows shows, in one .ico.
set(SUSLIK_ICO ${PROJECT_BINARY_DIR}/suslik.ico)
set(ico_dir ${PROJECT_BINARY_DIR}/ico)
set(ico_pngs)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    list(APPEND ico_pngs ${ico_dir}/${size}x${size}/apps/suslik.png)
endforeach()
add_custom_command(OUTPUT ${SUSLIK_ICO}
    COMMAND ${make_icons} ${PROJECT_SOURCE_DIR}/assets/suslik.png ${ico_dir} suslik
    COMMAND ${make_ico} ${SUSLIK_ICO} ${ico_pngs}
    DEPENDS ${host_tools} ${make_icons} ${make_ico} ${PROJECT_SOURCE_DIR}/assets/suslik.png
    COMMENT "Making suslik.ico from assets/suslik.png"
    VERBATIM)

set(SUSLIK_MANIFEST ${PROJECT_BINARY_DIR}/suslik.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/suslik.manifest.in ${SUSLIK_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/suslik.rc.in ${PROJECT_BINARY_DIR}/suslik.rc @ONLY)
target_sources(suslik PRIVATE ${PROJECT_BINARY_DIR}/suslik.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/suslik.rc PROPERTIES OBJECT_DEPENDS "${SUSLIK_ICO};${SUSLIK_MANIFEST}")

# The fonts of the tests under Wine (WINEQT_QPA_FONTDIR in the test preset):
# Qt's offscreen platform there takes every font of one folder and falls
# back to the first family it finds, so the folder holds DejaVu Sans alone,
# the font fontconfig gives the game on Linux.
if(SUSLIK_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
    file(COPY /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
         DESTINATION ${PROJECT_BINARY_DIR}/fonts)
endif()

# GoogleTest, from Debian's source package, compiled for Windows.
if(SUSLIK_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    # It makes its own GTest::gtest and GTest::gtest_main.
    foreach(library IN ITEMS gtest gtest_main)
        target_compile_options(${library} PRIVATE -Wno-error)
    endforeach()
endif()

# A static Qt links only the default platform plugin (windows) into a
# program: every program of the build also gets the offscreen one, so that
# the tests and the script driver run headless. Once all are defined.
function(suslik_add_offscreen_plugin directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        suslik_add_offscreen_plugin(${subdirectory})
    endforeach()
endfunction()
get_target_property(qt_core_type Qt6::Core TYPE)
if(qt_core_type STREQUAL "STATIC_LIBRARY")
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL suslik_add_offscreen_plugin ${PROJECT_SOURCE_DIR})
endif()

# The zip: suslik.exe, the licences, a short read-me and where the source
# is (cmake/windows/MakeZip.cmake). (A native build with
# Qt's DLLs packs them with windeployqt instead.) The release .exe is linked
# without its symbols: strip would stamp the time into it.
if(NOT CMAKE_CROSSCOMPILING)
    return()
endif()
target_link_options(suslik PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
set(SUSLIK_ZIP_NAME suslik-${PROJECT_VERSION}-windows-x64)
# The licence, once the tree has one (the glob notices when it comes); the
# licences of what is linked in, and the Qt source's version for SOURCE.txt.
file(GLOB licence CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
include(${CMAKE_CURRENT_LIST_DIR}/Licences.cmake)
set(licences)
foreach(entry IN LISTS SUSLIK_WINDOWS_LICENCES)
    string(REGEX REPLACE "^[^|]*\\|" "" file "${entry}")
    list(APPEND licences ${file})
endforeach()
execute_process(COMMAND dpkg-query -W "-f=\${source:Version}" qt6-base-dev-tools
                OUTPUT_VARIABLE qt_source_version RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "no qt6-base-dev-tools package: the Windows Qt is built from its source")
endif()
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${SUSLIK_ZIP_NAME}.zip
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:suslik> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DNAME=${SUSLIK_ZIP_NAME} -DVERSION=${PROJECT_VERSION} -DQT_VERSION=${Qt6Core_VERSION}
            -DQT_SOURCE_VERSION=${qt_source_version} -DWORK_DIR=${PROJECT_BINARY_DIR}/zip
            -DOUT=${PROJECT_BINARY_DIR}/${SUSLIK_ZIP_NAME}.zip -P ${PROJECT_SOURCE_DIR}/cmake/windows/MakeZip.cmake
    DEPENDS suslik ${PROJECT_SOURCE_DIR}/cmake/windows/MakeZip.cmake ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
            ${PROJECT_SOURCE_DIR}/packaging/windows/SOURCE.txt ${PROJECT_SOURCE_DIR}/README.md
            ${PROJECT_SOURCE_DIR}/packaging/io.github.suslik.Suslik.metainfo.xml
            ${CMAKE_CURRENT_LIST_DIR}/ReadMeKeys.cmake ${CMAKE_CURRENT_LIST_DIR}/Licences.cmake ${licence} ${licences}
    COMMENT "Making ${SUSLIK_ZIP_NAME}.zip"
    VERBATIM)
add_custom_target(suslik-zip ALL DEPENDS ${PROJECT_BINARY_DIR}/${SUSLIK_ZIP_NAME}.zip)
