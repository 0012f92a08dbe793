#!/usr/bin/env bash
# tools/windows/cached-qt.sh, on a stand-in for the Qt build that takes two
# seconds and writes a log into its work folder:
#   - two runs started at once on an empty cache both print the same Qt,
#     built once, never two builds at the same time, no work folder left;
#   - a build that fails keeps its work folder and log, and the next run
#     builds in a folder of its own, leaving that log alone.
#
#   qt_cache_test.sh CACHED_QT_SH WORK_DIR
set -euo pipefail
cached_qt="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"

# The stand-in recipe: build-qt.sh's arguments, output and folders.
recipe="$work/recipe.sh"
cat >"$recipe" <<'RECIPE'
#!/usr/bin/env bash
set -euo pipefail
prefix="$SUSLIK_CACHE_DIR/qt-test-mingw-0123456789abcdef"
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then echo "$prefix"; exit 0; fi
[ "${1:-}" = --cached ] && exit 1
work="$SUSLIK_CACHE_DIR/work-0123456789abcdef"
mkdir -p "$work"
echo "building" >"$work/build.log"
if ! mkdir "$STANDIN_DIR/building" 2>/dev/null; then echo overlap >>"$STANDIN_DIR/events"; fi
echo build >>"$STANDIN_DIR/events"
sleep 2
rmdir "$STANDIN_DIR/building" 2>/dev/null || true
if [ -e "$STANDIN_DIR/fail" ]; then echo "error: the stand-in fails" >>"$work/build.log"; exit 1; fi
mkdir -p "$prefix.partial/lib/cmake/Qt6"
touch "$prefix.partial/lib/cmake/Qt6/Qt6Config.cmake"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
echo "$prefix"
RECIPE
chmod +x "$recipe"
export SUSLIK_QT_RECIPE="$recipe" STANDIN_DIR="$work"

failures=()
fail() { failures+=("$*"); }

# Two runs at once.
cache="$work/two-at-once"
SUSLIK_CACHE_DIR="$cache" "$cached_qt" >"$work/first.out" 2>"$work/first.err" &
first=$!
SUSLIK_CACHE_DIR="$cache" "$cached_qt" >"$work/second.out" 2>"$work/second.err" &
second=$!
wait $first || fail "the first run failed: $(cat "$work/first.err")"
wait $second || fail "the second run failed: $(cat "$work/second.err")"
want="$cache/qt-test-mingw-0123456789abcdef"
for run in first second; do
    [ "$(cat "$work/$run.out")" = "$want" ] || fail "the $run run printed '$(cat "$work/$run.out")', not $want"
done
[ -f "$want/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "no Qt in the cache"
[ "$(grep -c build "$work/events")" -eq 1 ] || fail "built $(grep -c build "$work/events") times, not once"
grep -q overlap "$work/events" && fail "two builds ran at the same time"
compgen -G "$cache/run-*" >/dev/null && fail "work folders left: $(echo "$cache"/run-*)"
grep -q "waiting" "$work/first.err" "$work/second.err" || fail "neither run said it waited for the other"
SUSLIK_CACHE_DIR="$cache" "$cached_qt" --cached >/dev/null || fail "--cached does not find the built Qt"

# A failed build, then a good one.
cache="$work/after-a-failure"
: >"$work/events"
touch "$work/fail"
if SUSLIK_CACHE_DIR="$cache" "$cached_qt" >/dev/null 2>"$work/failed.err"; then fail "a failed build succeeded"; fi
failed_log="$(compgen -G "$cache/run-*/work-*/build.log" || true)"
[ -n "$failed_log" ] && grep -q "the stand-in fails" "$failed_log" || fail "the failed build's log is gone"
grep -qF "${failed_log%%/work-*}" "$work/failed.err" || fail "the failed run does not say where its logs are"
SUSLIK_CACHE_DIR="$cache" "$cached_qt" --cached >/dev/null 2>&1 && fail "--cached finds a Qt that failed to build"
rm "$work/fail"
SUSLIK_CACHE_DIR="$cache" "$cached_qt" >/dev/null 2>&1 || fail "the run after a failure failed"
[ -n "$failed_log" ] && [ -f "$failed_log" ] || fail "the next run deleted the failed build's log"

if [ ${#failures[@]} -gt 0 ]; then
    printf 'cached-qt.sh: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "cached-qt.sh: two runs at once built once; a failed build kept its log"
