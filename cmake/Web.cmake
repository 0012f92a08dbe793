# The browser build, with Debian's emscripten (preset `web`, build-web/):
#   site/                  the game as a static web site: index.html, index.js
#                          and index.wasm (the pictures built in)
#   suslik-script.js       the script driver as WebAssembly, for Node
# No Qt here: the web front end draws with the page's canvas.

# The script driver stops a bad run with an exception, also from inside the
# rules' handlers: everything is built to unwind.
# Memory copied and filled by the bulk-memory instructions (every browser
# since 2021 has them: Chrome 75, Firefox 79, Safari 15), not by a loop of
# our own: a frame's pictures are copied a row at a time.
foreach(library IN ITEMS suslik_scene suslik_game suslik_script)
    target_compile_options(${library} PUBLIC -fexceptions -mbulk-memory)
endforeach()
add_compile_options(-fexceptions -mbulk-memory)
add_link_options(-fexceptions -mbulk-memory)
# The script language is read a line at a time, never in a frame's hot
# path: built small, it keeps the page's download small.
target_compile_options(suslik_script PRIVATE -Oz -flto)

# The web front end, on the scene alone.
find_program(SUSLIK_NODE node REQUIRED)
add_library(suslik_web STATIC web/browser_timer_service.cpp web/canvas.cpp web/canvas_painter.cpp
    web/web_game.cpp web/web_page.cpp)
target_link_libraries(suslik_web PUBLIC suslik_scene)
suslik_include_root(suslik_web web)

# The pictures built into a page's code, once it is linked: one sheet of
# them all and where each lies in it, laid out by web/picture_sheet.mjs, as
# custom sections of the .wasm, which the page reads as soon as the code is
# compiled.
file(GLOB SUSLIK_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.png)
function(suslik_build_pictures_in target wasm)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${SUSLIK_NODE} ${PROJECT_SOURCE_DIR}/web/picture_sheet.mjs ${PROJECT_SOURCE_DIR}/assets ${wasm}
        COMMENT "Building the pictures into ${wasm}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SUSLIK_PICTURES}
        ${PROJECT_SOURCE_DIR}/web/picture_sheet.mjs ${PROJECT_SOURCE_DIR}/web/png.mjs)
endfunction()

set(SUSLIK_SITE ${CMAKE_BINARY_DIR}/site)
# The page's shell, with the legend of the keys made from the README's table.
set(SUSLIK_SHELL ${CMAKE_BINARY_DIR}/shell.html)
add_custom_command(OUTPUT ${SUSLIK_SHELL}
    COMMAND ${SUSLIK_NODE} ${PROJECT_SOURCE_DIR}/web/site.mjs shell ${PROJECT_SOURCE_DIR}/README.md
            ${PROJECT_SOURCE_DIR}/web/shell.html ${SUSLIK_SHELL}
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/site.mjs
    COMMENT "Writing the keys into the page")
add_custom_target(suslik_shell DEPENDS ${SUSLIK_SHELL})
set(SUSLIK_WEB_LINK_OPTIONS
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sEXPORTED_RUNTIME_METHODS=ccall,HEAPU8
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    # The HTML minifier of Debian's emscripten 3.1.6 fails at every level; the page is small anyway.
    -sMINIFY_HTML=0
    --shell-file ${SUSLIK_SHELL} --pre-js ${PROJECT_SOURCE_DIR}/web/page.js)

# The site: the page, its code and the pictures beside it.
add_executable(suslik_site app/web_main.cpp)
target_link_libraries(suslik_site PRIVATE suslik_web suslik_game suslik_script)
target_compile_definitions(suslik_site PRIVATE SUSLIK_VERSION="${PROJECT_VERSION}")
# Its wiring of the script language, too, runs a line at a time: built small.
target_compile_options(suslik_site PRIVATE -Oz -flto)
target_link_options(suslik_site PRIVATE -flto)
target_link_options(suslik_site PRIVATE ${SUSLIK_WEB_LINK_OPTIONS})
set_target_properties(suslik_site PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${SUSLIK_SITE}
    LINK_DEPENDS "${SUSLIK_SHELL};${PROJECT_SOURCE_DIR}/web/page.js")
add_dependencies(suslik_site suslik_shell)
suslik_build_pictures_in(suslik_site ${SUSLIK_SITE}/index.wasm)
# Recordings in the page: a script of its own beside the page.
add_custom_command(TARGET suslik_site POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/recording.js ${SUSLIK_SITE}/recording.js)
set_property(TARGET suslik_site APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/recording.js)
# Beside the page: its icons, its manifest and the service worker of this build.
set_property(TARGET suslik_site APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/site.mjs
    ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/web/service_worker.js)
add_custom_command(TARGET suslik_site POST_BUILD
    COMMAND ${SUSLIK_NODE} ${PROJECT_SOURCE_DIR}/web/site.mjs finish ${SUSLIK_SITE}
            ${PROJECT_SOURCE_DIR}/assets/suslik.png ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
            ${PROJECT_SOURCE_DIR}/web/service_worker.js
    COMMENT "Adding the icons, the manifest and the service worker to the site")

# The script driver under Node: one file, reading the host's files.
add_executable(suslik-script tools/suslik_script_wasm_main.cpp)
target_link_libraries(suslik-script PRIVATE suslik_script_driver)
target_link_options(suslik-script PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1)

if(SUSLIK_BUILD_BENCH)
    add_subdirectory(bench/web)
endif()

if(SUSLIK_BUILD_TESTS)
    include(CTest)
    if(BUILD_TESTING)
        add_subdirectory(tests/web)
        # The page's code with the script language in it stays within 15 %
        # of what it weighed without it: 229 499 bytes.
        set(SUSLIK_WASM_LIMIT 263923)
        file(WRITE ${CMAKE_BINARY_DIR}/check_wasm_size.cmake [=[
file(SIZE "${WASM}" size)
if(size GREATER LIMIT)
    message(FATAL_ERROR "${WASM} is ${size} bytes, over its limit of ${LIMIT}")
endif()
message("${WASM}: ${size} bytes, within ${LIMIT}")
]=])
        add_test(NAME web.index-wasm-within-its-weight
                 COMMAND ${CMAKE_COMMAND} -DWASM=${SUSLIK_SITE}/index.wasm -DLIMIT=${SUSLIK_WASM_LIMIT}
                         -P ${CMAKE_BINARY_DIR}/check_wasm_size.cmake)
    endif()
endif()
