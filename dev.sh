#!/usr/bin/env bash
# Sets up, builds and runs the game, or its test suite, on Debian 12.
#
#   ./dev.sh play   install what the game needs, build it alone, start it
#   ./dev.sh test   install what is missing, build, run every test headless
#                   (Linux, the browser build, then the Windows build under Wine)
#   ./dev.sh web    install what is missing, build the game for web browsers
#                   into build-web/site/ and serve it on 127.0.0.1
#   ./dev.sh windows  install what is missing, cross-build build-windows/suslik.exe
#                   and its zip (Qt for Windows is built once, into a cache)
#   ./dev.sh pictures  install what is missing, regenerate the pictures
#                      from assets/pictures/ (assets/pictures/build.sh)
#
# All are safe to run again; the build goes to build/ (build-web/ for the
# browser, build-windows/ for Windows) at the top of the tree.
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages that building and running the game needs.
game_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-dejavu-core)
# And what the tests, the benchmarks, the checks and the pictures need too.
packages=(
    "${game_packages[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth
    desktop-file-utils appstream appstream-util shared-mime-info dpkg-dev file clang-format clang-tidy
    lintian weston qt6-wayland
    python3 librsvg2-bin imagemagick
)
# The browser build and its tests: WebAssembly, Node, headless Chromium.
web_packages=(cmake ninja-build emscripten nodejs chromium)
# The Windows build: MinGW-w64, Qt's host tools (moc, rcc, uic) for the
# cross-built Qt, googletest's source, Wine and the window test's tools,
# the resources' reader.
windows_packages=(
    qt6-base-dev-tools googletest g++-mingw-w64-x86-64-posix wine64 xdotool zip icoutils
)

# Installs the Debian packages named, of those not installed yet.
install_missing() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local install="apt-get update && apt-get install -y ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        sh -c "DEBIAN_FRONTEND=noninteractive $install"
    elif command -v sudo >/dev/null 2>&1; then
        sudo sh -c "DEBIAN_FRONTEND=noninteractive $install"
    else
        echo "dev.sh: these packages are missing; install them as root and run again:" >&2
        echo "    $install" >&2
        exit 1
    fi
}

build() {
    cmake --preset default >/dev/null
    cmake --build --preset default
}

# Debian's emscripten runs its tools with the system's node, which finds
# their modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

build_web() {
    cmake --preset web >/dev/null
    cmake --build --preset web
}

# The static Qt for Windows (built once, cached outside the tree), then the
# game, its tests and its zip.
build_windows() {
    SUSLIK_QT_WINDOWS="$(tools/windows/cached-qt.sh)"
    export SUSLIK_QT_WINDOWS
    # A build made on another Qt starts afresh.
    local fresh=()
    if [ -f build-windows/CMakeCache.txt ] &&
        ! grep -qxF "SUSLIK_QT_WINDOWS:PATH=$SUSLIK_QT_WINDOWS" build-windows/CMakeCache.txt; then
        fresh=(--fresh)
    fi
    cmake --preset windows "${fresh[@]}" >/dev/null
    cmake --build --preset windows
}

# The Windows tests, under Wine in the build's own prefix, with one
# wineserver kept for the whole run.
test_windows() {
    export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wineserver -p || true # (2: one runs already)
    trap '/usr/lib/wine/wineserver -k || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
    # Wine's services start with the first program of a session and hold
    # on to its output: started here, not by a test program, whose listing
    # would otherwise wait for them until its time runs out.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "dev.sh: making the Wine prefix $WINEPREFIX"
        /usr/lib/wine/wine64 wineboot --init
    else
        /usr/lib/wine/wine64 wineboot >/dev/null 2>&1
    fi
    ctest --preset windows
}

case "${1:-}" in
play)
    install_missing "${game_packages[@]}"
    cmake --preset default >/dev/null
    cmake --build --preset default --target suslik
    exec build/suslik
    ;;
test)
    install_missing "${packages[@]}" "${web_packages[@]}" "${windows_packages[@]}"
    build
    # Headless: Qt draws offscreen; root has no runtime folder of its own.
    export QT_QPA_PLATFORM=offscreen
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    ctest --preset default
    # Again under AddressSanitizer, LeakSanitizer and UBSan: unit tests,
    # scenarios, the short soak and the fuzz corpus. Any report fails.
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize
    ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --preset sanitize
    # The browser build: the rules in WebAssembly against the native driver,
    # the page played in headless Chromium.
    build_web
    ctest --preset web
    # The Windows build, its tests under Wine, against the Linux build's.
    echo "dev.sh: the Windows build and its tests under Wine"
    build_windows
    test_windows
    ;;
web)
    install_missing "${packages[@]}" "${web_packages[@]}"
    build_web
    exec node web/serve.mjs build-web/site "${PORT:-8000}"
    ;;
pictures)
    install_missing "${packages[@]}"
    exec assets/pictures/build.sh
    ;;
windows)
    install_missing "${packages[@]}" "${windows_packages[@]}"
    build_windows
    echo "dev.sh: built build-windows/suslik.exe and build-windows/suslik-*-windows-x64.zip"
    ;;
*)
    echo "usage: ./dev.sh play | test | web | pictures | windows" >&2
    exit 2
    ;;
esac
