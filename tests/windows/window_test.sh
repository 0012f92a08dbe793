#!/usr/bin/env bash
# The game's real window under Wine, on an X server of its own, played
# through the keyboard with xdotool and checked on screenshots:
#
#   window_test.sh WORK_DIR suslik.exe suslik-script.exe suslik-shot-check ASSETS_DIR
#
# the window shows the white field with its black outline and the gunner
# where the layout puts them; K and L move the gunner 8 pixels; V and 7 do
# nothing at the start; Alt+S lets out a suslik; Alt+X ends the game with
# exit code 0. The screenshots stay in WORK_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=display.sh
. "$here/display.sh"

work="$1" exe="$2" driver="$3" check="$4" assets="$5"
wine=/usr/lib/wine/wine64
rm -rf "$work"
mkdir -p "$work"

game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
    fi
    end_display
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

start_xvfb "$work"
private_wine_prefix "$work"

# Where the layout puts the field and the gunner, from the game itself.
layout="$(echo "print Shape1.Left Shape1.Top Shape1.Width Shape1.Height Image1.Left Image1.Top Image1.Picture" |
    "$wine" "$driver" -)"
read -r field_left field_top field_width field_height gunner_left gunner_top gunner_picture \
    <<<"$(sed 's/^[^=]*=//' <<<"$layout" | tr '\n' ' ')"
gunner="$assets/$gunner_picture.png"
echo "layout: field $field_left,$field_top ${field_width}x$field_height, gunner $gunner_picture at $gunner_left,$gunner_top"

shots=0
shot() { # shot NAME: a screenshot of the whole screen, WORK_DIR/N-NAME.png
    shots=$((shots + 1))
    last_shot="$work/$shots-$1.png"
    import -window root "$last_shot"
}

unshoot() { # forget the last shot (a try of a wait that goes on)
    rm "$last_shot"
    shots=$((shots - 1))
}

gunner_at() { # the gunner's top left corner on the last shot, or fail
    "$check" find "$last_shot" "$gunner" || fail "the gunner ($gunner_picture) is not on $last_shot once"
}

export WINEQT_QPA_PLATFORM=windows
"$wine" "$exe" &
game_pid=$!

# The window once it is mapped: X refuses the focus to one that is not
# yet viewable (BadMatch), so a refusal is tried again.
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -1)" ||
    fail "no window named Form1"
for try in $(seq 40); do
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null && break
    [ "$try" -lt 40 ] || fail "the window $window never took the keyboard's focus"
    sleep 0.25
done
# The first paint: wait until the gunner shows.
for try in $(seq 60); do
    shot start
    "$check" find "$last_shot" "$gunner" >/dev/null && break
    sleep 0.5
    [ "$try" -eq 60 ] || unshoot
done
pos="$(gunner_at)"
read -r x y <<<"$pos"
origin_x=$((x - gunner_left)) origin_y=$((y - gunner_top))
echo "the client area starts at $origin_x,$origin_y on the screen"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$origin_x" -ge "$X" ] && [ "$origin_y" -ge "$Y" ] && [ "$origin_y" -le $((Y + 60)) ] ||
    fail "the gunner is at $x,$y, not where the layout puts it in the window at $X,$Y"
"$check" field "$last_shot" $((origin_x + field_left)) $((origin_y + field_top)) "$field_width" "$field_height" ||
    fail "no white field with a black outline at $field_left,$field_top"

press() { # press KEYS...: each, then let the window repaint
    xdotool key --delay 100 "$@"
    sleep 0.5
}

# expect_gunner_at X NAME WHAT: the gunner shows at X (within 10 s, for a
# busy machine), on a shot called NAME, else fail saying WHAT.
expect_gunner_at() {
    local want="$1" name="$2" what="$3" at=
    for try in $(seq 20); do
        shot "$name"
        at="$("$check" find "$last_shot" "$gunner" | cut -d' ' -f1)" || true
        [ "$at" = "$want" ] && return 0
        sleep 0.5
        [ "$try" -eq 20 ] || unshoot
    done
    fail "$what: the gunner is at ${at:-no single place}, not at $want"
}

press k
expect_gunner_at $((x - 8)) after-k "K"
press l l
expect_gunner_at $((x + 8)) after-l-l "L twice"

before="$last_shot"
press v 7
sleep 1
shot after-v-7
[ "$("$check" diff "$before" "$last_shot")" = none ] || fail "V or 7 changed the window"

# A suslik comes out of its hole a pixel at a time, on the game's timer:
# wait for it to show inside the field.
before="$last_shot"
press alt+s
for try in $(seq 30); do
    shot after-alt-s
    changed="$("$check" diff "$before" "$last_shot")"
    [ "$changed" != none ] && break
    sleep 0.5
    [ "$try" -eq 30 ] || unshoot
done
[ "$changed" != none ] || fail "no suslik within 15 s of Alt+S"
read -r cx cy cw ch <<<"$changed"
[ "$cx" -gt $((origin_x + field_left)) ] && [ "$cy" -gt $((origin_y + field_top)) ] &&
    [ $((cx + cw)) -lt $((origin_x + field_left + field_width)) ] &&
    [ $((cy + ch)) -lt $((origin_y + field_top + field_height)) ] || fail "after Alt+S, $changed changed, not a suslik in the field"
echo "a suslik shows at $cx,$cy (${cw}x$ch)"

press alt+x
code=0
timeout 30 tail --pid="$game_pid" -f /dev/null || fail "the game did not end on Alt+X"
wait "$game_pid" || code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"
echo "Alt+X ended the game with exit code 0; screenshots in $work"
