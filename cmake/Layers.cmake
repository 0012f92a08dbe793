# Each layer of the game is a library whose headers are included by folder
# ("scene/form.h", "game/suslik.h"). A library's include root holds its own
# folder and nothing else, so a file can include only the layers its library
# links: an include of a layer above fails to build.
#
#   suslik_include_root(<target> <folder>)
#
# makes <build>/include-roots/<folder>/<folder> a link to the source folder and
# gives <target> that root as a public include directory. Where the file
# system cannot make links (Windows without developer mode), the root is the
# top of the source tree: the build still works, the layers are just not
# enforced there.
function(suslik_include_root target folder)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
    set(link ${root}/${folder})
    if(NOT IS_SYMLINK ${link})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC RESULT result)
        if(NOT result EQUAL 0)
            message(STATUS "Cannot link ${link} (${result}): the layers' includes are not enforced")
            set(root ${PROJECT_SOURCE_DIR})
        endif()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
