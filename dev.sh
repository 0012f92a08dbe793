#!/usr/bin/env bash
# Sets up, builds and runs the game, or its test suite, on Debian 12.
#
#   ./dev.sh play   install what is missing, build, start the game
#   ./dev.sh test   install what is missing, build, run every test headless
#   ./dev.sh web    install what is missing, build the game for web browsers
#                   into build-web/site/ and serve it on 127.0.0.1
#   ./dev.sh pictures  install what is missing, regenerate the pictures
#                      from assets/pictures/ (assets/pictures/build.sh)
#
# All are safe to run again; the build goes to build/ (build-web/ for the
# browser) at the top of the tree.
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages the build and the tests need.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth
    desktop-file-utils appstream dpkg-dev file clang-format clang-tidy
    lintian weston qt6-wayland
    python3 librsvg2-bin imagemagick
)
# The browser build and its tests: WebAssembly, Node, headless Chromium.
web_packages=(cmake ninja-build emscripten nodejs chromium)

install_missing() {
    local missing=()
    for package in "${packages[@]}" "$@"; do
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

case "${1:-}" in
play)
    install_missing
    build
    exec build/suslik
    ;;
test)
    install_missing "${web_packages[@]}"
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
    ;;
web)
    install_missing "${web_packages[@]}"
    build_web
    exec node web/serve.mjs build-web/site "${PORT:-8000}"
    ;;
pictures)
    install_missing
    exec assets/pictures/build.sh
    ;;
*)
    echo "usage: ./dev.sh play | test | web | pictures" >&2
    exit 2
    ;;
esac
