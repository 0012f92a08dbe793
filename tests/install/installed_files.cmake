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
    share/metainfo/io.github.suslik.Suslik.metainfo.xml)

# Fails unless the files under `root` are exactly SUSLIK_INSTALLED_FILES and
# `program` under `prefix`.
function(suslik_check_file_list root prefix program)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
    list(SORT found)
    set(expected)
    foreach(file IN LISTS SUSLIK_INSTALLED_FILES program)
        list(APPEND expected ${prefix}${file})
    endforeach()
    list(SORT expected)
    if(NOT found STREQUAL expected)
        set(missing ${expected})
        list(REMOVE_ITEM missing ${found})
        set(extra ${found})
        list(REMOVE_ITEM extra ${expected})
        message(FATAL_ERROR "installed files differ\n  missing: ${missing}\n  unexpected: ${extra}")
    endif()
endfunction()

# Fails unless the PNG `file` is `size` x `size` pixels.
function(suslik_check_png_size file size)
    file(READ ${file} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${file} is not a ${size}x${size} PNG (${width}x${height})")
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
            suslik_check_png_size(${root}/${prefix}${file} ${CMAKE_MATCH_1})
        endif()
    endforeach()
    suslik_run(${DESKTOP_FILE_VALIDATE} ${root}/${prefix}share/applications/io.github.suslik.Suslik.desktop)
    suslik_run(${APPSTREAMCLI} validate --no-net
               ${root}/${prefix}share/metainfo/io.github.suslik.Suslik.metainfo.xml)
endfunction()
