# Every file the game installs, relative to the prefix, but for the program
# itself (bin/suslik; games/suslik in the Debian package).
set(SUSLIK_INSTALLED_FILES
    share/applications/io.github.suslik.Suslik.desktop
    share/icons/hicolor/128x128/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/16x16/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/22x22/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/24x24/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/256x256/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/32x32/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/48x48/apps/io.github.suslik.Suslik.png
    share/icons/hicolor/64x64/apps/io.github.suslik.Suslik.png
    share/doc/suslik/changelog.gz
    share/doc/suslik/copyright
    share/man/man6/suslik.6.gz
    share/metainfo/io.github.suslik.Suslik.metainfo.xml
    share/mime/packages/io.github.suslik.Suslik.xml)

# Fails unless the files under `root` are exactly SUSLIK_INSTALLED_FILES and
# `program` under `prefix`.
function(suslik_check_file_list root prefix program)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
    list(SORT found)
    set(expected)
    foreach(file IN LISTS SUSLIK_INSTALLED_FILES program)
        list(APPEND expected ${prefix}${file})
    endforeach()
    suslik_check_same_files("installed files differ" "${found}" "${expected}")
endfunction()

# Fails with `message`, and what is missing and what is not expected, unless
# the lists of files `found` and `expected` hold the same.
function(suslik_check_same_files message found expected)
    list(SORT found)
    list(SORT expected)
    if(NOT found STREQUAL expected)
        set(missing ${expected})
        list(REMOVE_ITEM missing ${found})
        set(extra ${found})
        list(REMOVE_ITEM extra ${expected})
        message(FATAL_ERROR "${message}\n  missing: ${missing}\n  unexpected: ${extra}")
    endif()
endfunction()

# Fails unless the PNG `file` is `width` x `height` pixels.
function(suslik_check_png_size file width height)
    file(READ ${file} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 found_width)
    string(SUBSTRING "${header}" 40 8 found_height)
    math(EXPR found_width "0x${found_width}")
    math(EXPR found_height "0x${found_height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT found_width EQUAL width OR NOT found_height EQUAL height)
        message(FATAL_ERROR "${file} is not a ${width}x${height} PNG (${found_width}x${found_height})")
    endif()
endfunction()

# Runs a command and fails, with its output, unless it succeeds.
function(suslik_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}")
    endif()
endfunction()

# Fails if the program carries a RUNPATH or RPATH: installed, it finds Qt
# where the system keeps it.
function(suslik_check_no_runpath program)
    execute_process(COMMAND ${READELF} -d ${program} RESULT_VARIABLE result OUTPUT_VARIABLE dynamic)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf -d failed on ${program}")
    endif()
    if(dynamic MATCHES "\\((RUNPATH|RPATH)\\)[^\n]*")
        message(FATAL_ERROR "${program} has a ${CMAKE_MATCH_0}")
    endif()
    if(NOT dynamic MATCHES "BIND_NOW")
        message(FATAL_ERROR "${program} is not linked with -z now")
    endif()
endfunction()

# The checks both the installed tree and the package's tree pass: the file
# list, the program's dynamic section, the icon sizes, and the validators of
# the desktop entry and the AppStream metadata.
function(suslik_check_tree root prefix program)
    suslik_check_file_list(${root} "${prefix}" ${program})
    if(IS_DIRECTORY ${root}/${prefix}${program})
        message(FATAL_ERROR "${program} is not installed")
    endif()
    suslik_check_no_runpath(${root}/${prefix}${program})
    foreach(file IN LISTS SUSLIK_INSTALLED_FILES)
        if(file MATCHES "/([0-9]+)x[0-9]+/apps/")
            suslik_check_png_size(${root}/${prefix}${file} ${CMAKE_MATCH_1} ${CMAKE_MATCH_1})
        endif()
    endforeach()
    suslik_run(${DESKTOP_FILE_VALIDATE} ${root}/${prefix}share/applications/io.github.suslik.Suslik.desktop)
    suslik_run(${APPSTREAMCLI} validate --no-net
               ${root}/${prefix}share/metainfo/io.github.suslik.Suslik.metainfo.xml)
    if(APPSTREAM_UTIL)
        suslik_run(${APPSTREAM_UTIL} validate --nonet
                   ${root}/${prefix}share/metainfo/io.github.suslik.Suslik.metainfo.xml)
    endif()
    suslik_check_recording_type(${root}/${prefix}share)
    suslik_check_project_urls(${root}/${prefix}share)
    set(SUSLIK_HOMEPAGE ${SUSLIK_HOMEPAGE} PARENT_SCOPE)
endfunction()

# The recordings' MIME type: shared-mime-info takes its definition, with
# the glob *.script, and the desktop entry and the metadata declare it.
function(suslik_check_recording_type share)
    set(type application/x-suslik-script)
    set(mime ${WORK_DIR}/mime)
    file(REMOVE_RECURSE ${mime})
    file(COPY ${share}/mime/packages DESTINATION ${mime})
    suslik_run(${UPDATE_MIME_DATABASE} ${mime})
    file(STRINGS ${mime}/globs2 globs REGEX ":${type}:")
    if(NOT globs MATCHES ":${type}:\\*\\.script$")
        message(FATAL_ERROR "shared-mime-info has no glob *.script for ${type}: ${globs}")
    endif()
    file(READ ${share}/applications/io.github.suslik.Suslik.desktop entry)
    if(NOT entry MATCHES "\nMimeType=([^;\n]+;)*${type};" OR NOT entry MATCHES "\nExec=suslik %[fF]\n")
        message(FATAL_ERROR "the desktop entry does not open ${type} files")
    endif()
    file(READ ${share}/metainfo/io.github.suslik.Suslik.metainfo.xml metainfo)
    if(NOT metainfo MATCHES "<mediatype>${type}</mediatype>")
        message(FATAL_ERROR "the AppStream metadata does not provide ${type}")
    endif()
endfunction()

# The metadata's home page and bug tracker, and the same in the manual
# page's BUGS section and the copyright file; the home page in
# SUSLIK_HOMEPAGE.
function(suslik_check_project_urls share)
    file(READ ${share}/metainfo/io.github.suslik.Suslik.metainfo.xml metainfo)
    foreach(kind IN ITEMS homepage bugtracker)
        if(NOT metainfo MATCHES "<url type=\"${kind}\">(https://[^<]+)</url>")
            message(FATAL_ERROR "the AppStream metadata has no ${kind} URL")
        endif()
        set(${kind} ${CMAKE_MATCH_1})
    endforeach()
    set(page ${WORK_DIR}/suslik.6)
    execute_process(COMMAND gzip -dc ${share}/man/man6/suslik.6.gz OUTPUT_FILE ${page} COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${page} page)
    string(FIND "${page}" "\n.SH BUGS\n" bugs)
    string(FIND "${page}" "\n.UR ${bugtracker}\n" at)
    if(bugs EQUAL -1 OR at LESS bugs)
        message(FATAL_ERROR "the manual page has no BUGS section with ${bugtracker}")
    endif()
    string(FIND "${page}" "\n.UR ${homepage}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page does not name ${homepage}")
    endif()
    file(READ ${share}/doc/suslik/copyright copyright)
    string(FIND "${copyright}" "${bugtracker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the copyright file's contact lacks ${bugtracker}")
    endif()
    set(SUSLIK_HOMEPAGE ${homepage} PARENT_SCOPE)
endfunction()
