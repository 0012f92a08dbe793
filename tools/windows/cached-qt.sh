#!/usr/bin/env bash
# The static Qt for Windows from the cache, built there first if it is not
# there yet.
#
#   tools/windows/cached-qt.sh           print the Qt prefix, building it if needed
#   tools/windows/cached-qt.sh --cached  print it if it is built, else fail
#
# The recipe is build-qt.sh beside this file, and the cache's key is made of
# it (with the toolchain file and the tools' versions); what is here decides
# nothing about the build, so changing it keeps the cached Qt. Here: one
# build at a time for each cache (a lock, which a second run waits on and
# then finds the Qt built), each in a work folder of its own
# (run-XXXXXX/ in the cache), kept with its logs when the build fails.
# SUSLIK_CACHE_DIR and SUSLIK_JOBS as for build-qt.sh; SUSLIK_QT_RECIPE
# names another recipe that takes the same arguments (the tests' stand-in).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
recipe="${SUSLIK_QT_RECIPE:-$here/build-qt.sh}"
cache="${SUSLIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/suslik}"

log() { echo "cached-qt: $*" >&2; }
cached() { SUSLIK_CACHE_DIR="$cache" "$recipe" --cached 2>/dev/null; }

if prefix="$(cached)"; then
    echo "$prefix"
    exit 0
fi
if [ "${1:-}" = --cached ]; then
    exec env SUSLIK_CACHE_DIR="$cache" "$recipe" --cached
fi

mkdir -p "$cache"
exec 9>>"$cache/lock"
if ! flock -n 9; then
    log "another build of Qt for Windows is running; waiting for it to end ($cache/lock)"
    flock 9
fi
# Built while this run waited.
if prefix="$(cached)"; then
    echo "$prefix"
    exit 0
fi

run="$(mktemp -d "$cache/run-XXXXXX")"
if ! built="$(SUSLIK_CACHE_DIR="$run" "$recipe")"; then
    log "the build failed; its work folder and logs are kept in $run"
    exit 1
fi
prefix="$cache/$(basename "$built")"
mv "$built" "$prefix"
rm -rf "$run"
log "cached: $prefix"
echo "$prefix"
