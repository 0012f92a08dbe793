#!/usr/bin/env bash
# Under Wayland the game's window names itself by the desktop entry's id, so
# that docks match the running game to its entry and show its icon. Starts a
# headless weston on a private runtime folder, the game on it, and reads the
# app id the window sends (WAYLAND_DEBUG=client).
#
#   wayland_app_id.sh GAME DESKTOP_ENTRY
set -euo pipefail

game=$1
expected=$(basename "$2" .desktop)
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
game_pid=

stop() {
    for pid in $game_pid $weston_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
cleanup() {
    stop
    rm -rf "$runtime"
}
trap cleanup EXIT
fail() {
    stop
    echo "wayland_app_id: $*" >&2
    for log in weston game; do
        if [ -s "$runtime/$log.log" ]; then
            echo "--- $log.log (last lines)" >&2
            tail -n 20 "$runtime/$log.log" >&2
        fi
    done
    exit 1
}
# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket=suslik-test \
    --idle-time=0 --log="$runtime/weston.log" &
weston_pid=$!
wait_for 100 test -S "$runtime/suslik-test" || fail "weston did not open its socket within 10 s"

env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=suslik-test \
    WAYLAND_DEBUG=client "$game" 2>"$runtime/game.log" &
game_pid=$!
wait_for 150 grep -q 'set_app_id(' "$runtime/game.log" ||
    fail "the game's window sent no app id within 15 s"
kill -0 "$game_pid" 2>/dev/null || fail "the game stopped"

sent=$(grep -m1 -o 'set_app_id("[^"]*")' "$runtime/game.log" | sed 's/^set_app_id("//; s/")$//')
[ "$sent" = "$expected" ] || fail "the window's app id is \"$sent\", the desktop entry's id is \"$expected\""
echo "app id: $sent"
