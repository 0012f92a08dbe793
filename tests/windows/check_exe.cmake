# cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DEXE=suslik.exe -DVERSION=1.0.0 -DWORK_DIR=DIR -P check_exe.cmake
#
# suslik.exe as a player gets it: a GUI program (no console window) that
# needs no DLL beyond Windows' own, with the suslik icon and the game's
# version in its resources.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
set(problems)

if(NOT dump MATCHES "Subsystem[\t ]+00000002[\t ]+\\(Windows GUI\\)")
    list(APPEND problems "not a GUI program")
endif()

# Windows' own libraries, and its API sets (api-ms-win-*).
set(windows_dlls advapi32 authz comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32 imm32
                 kernel32 msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme
                 version winmm ws2_32 wtsapi32)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST windows_dlls AND NOT dll MATCHES "^api-ms-win-")
        list(APPEND problems "needs ${dll}.dll, which is not Windows' own")
    endif()
endforeach()
list(LENGTH imports count)
if(count EQUAL 0)
    list(APPEND problems "no imports found: is this a Windows program?")
endif()

# The resources: the version information, and the icon Qt and Windows'
# shell take (IDI_ICON1), its largest picture a PNG.
string(REPLACE "objdump" "objcopy" objcopy "${OBJDUMP}")
get_filename_component(name ${EXE} NAME_WE)
set(resources ${WORK_DIR}/${name}.rsrc)
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${objcopy} -O binary --only-section=.rsrc ${EXE} ${resources} COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${resources} texts ENCODING UTF-16LE)
list(JOIN texts "|" texts)
foreach(want IN ITEMS "IDI_ICON1" "FileVersion|${VERSION}" "ProductVersion|${VERSION}" "ProductName|suslik")
    string(FIND "${texts}|" "${want}|" at)
    if(at EQUAL -1)
        list(APPEND problems "no \"${want}\" among its resources")
    endif()
endforeach()
file(STRINGS ${resources} png REGEX "IHDR")
if(NOT png)
    list(APPEND problems "no PNG picture among its resources")
endif()

if(problems)
    list(JOIN problems "; " problems)
    message(FATAL_ERROR "${EXE}: ${problems}")
endif()
message("${EXE}: a GUI program, ${count} DLLs, all Windows' own; version ${VERSION}, icon IDI_ICON1")
