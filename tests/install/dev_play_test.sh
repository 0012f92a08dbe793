#!/usr/bin/env bash
# `./dev.sh play` on a machine that has nothing yet: it installs what the
# game needs to build and run, none of the tests' tools, and builds the game
# alone. Run on a copy of dev.sh, with apt-get, dpkg-query, cmake and the
# game replaced by stand-ins that write down how they were called.
#
#   dev_play_test.sh DEV_SH WORK_DIR
set -euo pipefail
dev_sh="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/bin" "$work/tree/build"
cp "$dev_sh" "$work/tree/dev.sh"
log="$work/calls"
for tool in apt-get cmake sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$log" >"$work/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query" # nothing is installed
printf '#!/bin/sh\necho "game $*" >>"%s"\n' "$log" >"$work/tree/build/suslik"
chmod +x "$work/bin/"* "$work/tree/build/suslik"
PATH="$work/bin:$PATH" "$work/tree/dev.sh" play

failures=()
installed="$(grep '^apt-get install' "$log" || true)"
# What a player's build needs, and what only the tests, the checks, the
# packaging and the other builds need.
for package in cmake ninja-build g++ qt6-base-dev; do
    grep -qw -- "$package" <<<"$installed" || failures+=("does not install $package")
done
for package in libgtest-dev libgmock-dev libbenchmark-dev clang clang-tidy clang-format lintian weston xvfb \
    imagemagick librsvg2-bin appstream emscripten chromium wine64 g++-mingw-w64-x86-64-posix; do
    if grep -qw -- "$package" <<<"$installed"; then failures+=("installs $package"); fi
done
grep -qx 'cmake --build --preset default --target suslik' "$log" || failures+=("does not build the game alone")
[ "$(grep -c '^cmake --build' "$log")" -eq 1 ] || failures+=("does not build once")
grep -qx 'game ' "$log" || failures+=("does not start the game")

if [ ${#failures[@]} -gt 0 ]; then
    echo "dev.sh play: ${failures[*]}" >&2
    echo "--- what it called:" >&2
    cat "$log" >&2
    exit 1
fi
echo "dev.sh play: $(sed 's/.*install -y //' <<<"$installed")"
