# cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DWRESTOOL=wrestool -DEXE=suslik.exe -DVERSION=1.0.0 -DWORK_DIR=DIR
#       -P check_exe.cmake
#
# suslik.exe as a player gets it: a GUI program (no console window) that
# needs no DLL beyond Windows' own, with the suslik icon, the game's
# version and its application manifest in its resources.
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

# The application manifest, read out of the .exe as Windows reads it
# (resource type 24, id 1): what it must say, each setting in its own
# namespace.
execute_process(COMMAND ${WRESTOOL} -x --raw --type=24 --name=1 ${EXE} OUTPUT_VARIABLE manifest
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT manifest MATCHES "^<\\?xml[^\n]*\n")
    list(APPEND problems "no application manifest (type 24, id 1) among its resources ${errors}")
else()
    string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" manifest "${manifest}") # (a comment says nothing)
    # clang-format off
    set(settings
        "made for Windows 10 and 11|<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"
        "UTF-8 as its code page|<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>"
        "long paths|<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>"
        "per-monitor DPI awareness, v2|<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>"
        "no elevation|<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
        "version ${VERSION}|<assemblyIdentity type=\"win32\" name=\"io.github.suslik.Suslik\" version=\"${VERSION}.0\"")
    # clang-format on
    string(REGEX REPLACE "[ \r\n]+" " " flat "${manifest}")
    foreach(setting IN LISTS settings)
        string(REPLACE "|" ";" setting "${setting}")
        list(GET setting 0 what)
        list(GET setting 1 text)
        string(FIND "${flat}" "${text}" at)
        if(at EQUAL -1)
            list(APPEND problems "its manifest does not declare ${what}")
        endif()
    endforeach()
endif()

if(problems)
    list(JOIN problems "; " problems)
    message(FATAL_ERROR "${EXE}: ${problems}")
endif()
message("${EXE}: a GUI program, ${count} DLLs, all Windows' own; version ${VERSION}, icon IDI_ICON1, a manifest")
