#!/usr/bin/env bash
# What the game says reaches a player who started it from a menu or a file
# manager, with no terminal: on an X server of its own, with standard error
# going to a file, each case's message is shown in a dialog ("suslik") as
# well as printed; closing the dialog ends the game with the case's code.
# From a terminal the same mistake shows no dialog.
#
#   dialog_test.sh WORK_DIR suslik
#
# The screenshots of the dialogs stay in WORK_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../windows/display.sh
. "$here/../windows/display.sh"

work="$1" game="$2"
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# No session bus beside this X server: said so, libdbus does not go looking
# for one (which leaks a buffer that LeakSanitizer reports in the sanitize
# build).
export DBUS_SESSION_BUS_ADDRESS=disabled:
trap end_display EXIT
start_xvfb "$work"

printf 'press suslik1\nreload\n' >"$work/bad.script"
printf '# a game kept from before\n' >"$work/kept.script"

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

# dialog NAME CODE MESSAGE-PATTERN ARGS...: the game shows a dialog, which
# closed with Return ends it with CODE; standard error matches the pattern
# (an empty one: standard error is empty).
dialog() {
    local name="$1" code="$2" pattern="$3" pid problem status=0
    shift 3
    "$game" "$@" 2>"$work/$name.err" >"$work/$name.out" &
    pid=$!
    problem="$(close_dialog "$work/$name.png" "$pid")" || { fail "$name: $problem"; return; }
    wait "$pid" || status=$?
    [ "$status" -eq "$code" ] || fail "$name: exit code $status, not $code"
    if [ -z "$pattern" ]; then
        [ ! -s "$work/$name.err" ] || fail "$name: standard error is '$(cat "$work/$name.err")'"
    elif ! grep -Eq "$pattern" "$work/$name.err"; then
        fail "$name: standard error is '$(cat "$work/$name.err")'"
    fi
}

dialog unknown-option 2 "^suslik: Unknown option 'bogus'" --bogus
dialog help 0 '' --help
grep -q -- '--record <FILE>' "$work/help.out" || fail "help: not printed as well"
dialog existing-recording 2 "exists already; --overwrite" --record "$work/kept.script"
dialog failing-replay 2 "^line 2: unknown command 'reload'" "$work/bad.script"

# A write to a full disk is told beside the window, which plays on.
if [ -e /dev/full ]; then
    "$game" --overwrite --record /dev/full 2>"$work/full.err" &
    pid=$!
    shown=
    for _ in $(seq 100); do
        shown="$(xdotool search --onlyvisible --name '^suslik$' 2>/dev/null | head -1)" && [ -n "$shown" ] && break
        sleep 0.1
    done
    sleep 0.3
    [ -n "$shown" ] || fail "full disk: no notice within 10 s"
    xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "full disk: the game's window is gone"
    import -window root "$work/full-disk.png"
    kill -0 "$pid" 2>/dev/null || fail "full disk: the game ended"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -q "^suslik: cannot write /dev/full: No space left on device" "$work/full.err" ||
        fail "full disk: standard error is '$(cat "$work/full.err")'"
fi

# From a terminal: printed there, no dialog to wait for.
status=0
timeout 10 script -qec "$game --bogus" /dev/null >"$work/terminal.out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "from a terminal: exit code $status, not 2 (124: it waited on a dialog)"
grep -q "Unknown option 'bogus'" "$work/terminal.out" || fail "from a terminal: '$(cat "$work/terminal.out")'"

[ "$failed" -eq 0 ] && echo "every message shown in a dialog; screenshots in $work"
exit "$failed"
