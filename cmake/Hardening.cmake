# The hardening Debian builds its own packages with (dpkg-buildflags with
# hardening=+all): position-independent executables, stack protection,
# fortified C library calls in optimised builds, and a read-only global
# offset table, bound at start (relro and bindnow). Only where the GNU
# toolchain targets Linux.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    add_compile_options(-fcf-protection)
endif()
if(NOT SUSLIK_SANITIZE)
    # The sanitizers check these calls themselves; _FORTIFY_SOURCE needs optimisation.
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
