# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, its POSIX
# threads flavour (std::thread and std::mutex need it). Used both for the
# static Qt (tools/windows/build-qt.sh) and for the game itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SUSLIK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SUSLIK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUSLIK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SUSLIK_MINGW}-windres)
set(CMAKE_AR ${SUSLIK_MINGW}-gcc-ar-posix)
set(CMAKE_RANLIB ${SUSLIK_MINGW}-gcc-ranlib-posix)

# Look for libraries and headers in the MinGW tree and the given prefixes
# (the static Qt), for programs on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${SUSLIK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads linked in, so that the program
# needs no DLL beyond Windows' own; no link time in the header, so that the
# same sources make the same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

# The static Qt for Windows: SUSLIK_QT_WINDOWS from the environment, else
# from the cache, else the one tools/windows/build-qt.sh has cached for this
# tree. (Not while building that Qt itself.) Both reach CMake's test projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SUSLIK_BUILDING_QT SUSLIK_QT_WINDOWS)
if(NOT SUSLIK_BUILDING_QT)
    if(NOT "$ENV{SUSLIK_QT_WINDOWS}" STREQUAL "")
        set(SUSLIK_QT_WINDOWS $ENV{SUSLIK_QT_WINDOWS})
    endif()
    if(NOT SUSLIK_QT_WINDOWS)
        execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../tools/windows/build-qt.sh --cached
                        OUTPUT_VARIABLE SUSLIK_QT_WINDOWS OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT SUSLIK_QT_WINDOWS)
        message(FATAL_ERROR "No Qt for Windows: run tools/windows/build-qt.sh (or ./dev.sh windows), "
                            "or set SUSLIK_QT_WINDOWS to a static Qt for MinGW-w64")
    endif()
    set(SUSLIK_QT_WINDOWS ${SUSLIK_QT_WINDOWS} CACHE PATH "The static Qt for Windows" FORCE)
    list(APPEND CMAKE_FIND_ROOT_PATH ${SUSLIK_QT_WINDOWS})
    list(APPEND CMAKE_PREFIX_PATH ${SUSLIK_QT_WINDOWS})
endif()
