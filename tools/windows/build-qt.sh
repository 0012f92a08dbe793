#!/usr/bin/env bash
# Cross-builds a static Qt for 64-bit Windows from Debian 12's own qt6-base
# source, with MinGW-w64, and keeps it in a cache outside the source tree.
#
#   tools/windows/build-qt.sh           build if needed; print the Qt prefix
#   tools/windows/build-qt.sh --cached  print the prefix if it is built, else fail
#
# Only what the game and its tests use: Core, Gui, Widgets, Test, and the
# windows and offscreen platform plugins. The cache is keyed by this
# script, the toolchain file and the versions of the compiler, of the Qt
# source and of the host tools, so a second run takes a moment. Set
# SUSLIK_CACHE_DIR to put the cache elsewhere, SUSLIK_JOBS for the build's
# parallelism (at most 8 by default). Progress goes to stderr; the only
# line on stdout is the prefix, for the caller to hand to CMake.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
toolchain="$source_dir/cmake/windows/mingw-w64-x86_64.cmake"
cache="${SUSLIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/suslik}"
jobs="${SUSLIK_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"

log() { echo "build-qt: $*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# The host tools (moc, rcc, uic) of the same Qt version run on this machine.
host_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)"
compiler_version="$(x86_64-w64-mingw32-g++-posix --version | head -1)"
key="$( {
    cat "$0" "$toolchain"
    echo "$host_version"
    echo "$compiler_version"
    x86_64-w64-mingw32-ld --version | head -1
    cmake --version | head -1
} | sha256sum | cut -c1-16)"
prefix="$cache/qt-${host_version%%+*}-mingw-$key"

if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    log "cached: $prefix"
    echo "$prefix"
    exit 0
fi
if [ "${1:-}" = --cached ]; then
    log "not built yet: $prefix"
    exit 1
fi

# apt-get source reads deb-src entries: add them, for the same mirrors and
# suites as Debian's deb entries, if there are none.
ensure_deb_src() {
    local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    local existing=()
    for f in "${lists[@]}"; do [ -f "$f" ] && existing+=("$f"); done
    if [ ${#existing[@]} -gt 0 ] && grep -Eqs '^(deb-src |Types:.*deb-src)' "${existing[@]}"; then
        return 0
    fi
    local stanzas="" lines=""
    for f in "${existing[@]}"; do
        case "$f" in
        *.sources)
            # deb822: one stanza a paragraph; those of Debian's archive
            # (signed by its keyring), with Types changed to deb-src.
            stanzas+="$(awk -v RS= -v ORS='\n\n' '/Types:[^\n]*deb/ && /debian-archive-keyring/ {
                sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")"$'\n'
            ;;
        *) lines+="$(sed -n '/debian/s/^deb /deb-src /p' "$f")"$'\n' ;;
        esac
    done
    if ! grep -q 'deb-src' <<<"$stanzas$lines"; then
        log "no Debian deb entry in ${existing[*]}: add a deb-src entry for qt6-base by hand"
        exit 1
    fi
    log "adding deb-src entries for Debian's mirrors in /etc/apt/sources.list.d/suslik-deb-src.*"
    if grep -q 'deb-src' <<<"$stanzas"; then
        printf '%s' "$stanzas" | as_root tee /etc/apt/sources.list.d/suslik-deb-src.sources >/dev/null
    fi
    if grep -q 'deb-src' <<<"$lines"; then
        printf '%s' "$lines" | as_root tee /etc/apt/sources.list.d/suslik-deb-src.list >/dev/null
    fi
    as_root apt-get update >&2
}

work="$cache/work-$key"
rm -rf "$work"
mkdir -p "$work"
log "working in $work (kept on failure, for its logs)"

ensure_deb_src
log "fetching qt6-base $host_version"
(cd "$work" && apt-get source -q "qt6-base=$host_version" >&2) || {
    # An old list: refresh it once and try again.
    as_root apt-get update >&2
    (cd "$work" && apt-get source -q "qt6-base=$host_version" >&2)
}
src="$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -1)"

log "configuring in $work/build"
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSUSLIK_BUILDING_QT=ON \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF \
    -DFEATURE_static_runtime=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    >"$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
}

log "building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    grep -m5 -B2 -A10 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2
    exit 1
}
rm -rf "$prefix.partial"
cmake --install "$work/build" >"$work/install.log" 2>&1 || {
    tail -20 "$work/install.log" >&2
    exit 1
}
mv "$prefix.partial" "$prefix"
rm -rf "$work"
log "installed: $prefix"
echo "$prefix"
