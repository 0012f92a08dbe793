# The licences and notices of everything linked into suslik.exe besides the
# game itself, as the zip carries them in licences/: "NAME|FILE", FILE from
# the Debian packages the Windows build is made with. Qt is the same source
# package (qt6-base) that tools/windows/build-qt.sh builds, so its Debian
# copyright file covers Qt and every library bundled in it and built in:
# FreeType, HarfBuzz, libpng, PCRE2, zlib, double-conversion, md4c and the
# smaller ones, each with its notice and licence text.
set(SUSLIK_WINDOWS_LICENCES
    "Qt.txt|/usr/share/doc/libqt6core6/copyright"
    "LGPL-3.txt|/usr/share/common-licenses/LGPL-3"
    "GPL-3.txt|/usr/share/common-licenses/GPL-3"
    "MinGW-w64-runtime.txt|/usr/share/doc/mingw-w64-x86-64-dev/copyright"
    "GCC-runtime.txt|/usr/share/doc/gcc-mingw-w64-base/copyright")
