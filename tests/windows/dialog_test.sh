#!/usr/bin/env bash
# The game started as Explorer starts it (no console, no redirection), under
# Wine on an X server of its own: what it would print is shown in a dialog
# ("suslik"), and closing the dialog ends it with the case's code.
#
#   dialog_test.sh WORK_DIR suslik.exe
#
# The screenshots of the dialogs stay in WORK_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=display.sh
. "$here/display.sh"

work="$1" exe="$2"
wine=/usr/lib/wine/wine64
rm -rf "$work"
mkdir -p "$work"
trap end_display EXIT
start_xvfb "$work"
private_wine_prefix "$work"
export WINEQT_QPA_PLATFORM=windows

# A recording and a broken script in a folder named in Cyrillic and Chinese.
folder="$work/Игры 游戏"
mkdir -p "$folder"
printf 'press suslik1\nreload\n' >"$folder/bad.script"
printf '# a game kept from before\n' >"$folder/kept.script"

# A Unix path as Windows names it (Z:\…).
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

# dialog NAME CODE ARGS...: a dialog shows, and Return on it ends the game
# with CODE.
dialog() {
    local name="$1" code="$2" pid problem status=0
    shift 2
    "$wine" start /wait /unix "$exe" "$@" &
    pid=$!
    problem="$(close_dialog "$work/$name.png" "$pid")" || { fail "$name: $problem"; return; }
    wait "$pid" || status=$?
    [ "$status" -eq "$code" ] || fail "$name: exit code $status, not $code"
}

dialog unknown-option 2 --bogus
dialog help 0 --help
dialog existing-recording 2 --record "$(winepath_of "$folder/kept.script")"
dialog failing-replay 2 "$(winepath_of "$folder/bad.script")"
[ "$(cat "$folder/kept.script")" = "# a game kept from before" ] || fail "the recording was written over"

[ "$failed" -eq 0 ] && echo "every message shown in a dialog; screenshots in $work"
exit "$failed"
