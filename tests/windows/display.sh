# shellcheck shell=bash
# Sourced by the Windows tests that show a real window under Wine.
#
# start_xvfb DIR [WxH] starts an X server of their own (1024 x 768 unless
# given, 24 bits) on a free display, which it writes to DIR/display, and
# exports DISPLAY.
#
# private_wine_prefix DIR [DPI] makes DIR/prefix a copy of $WINEPREFIX (its
# programs and libraries hard-linked, its registry copied), optionally with
# screens of DPI dots per inch, and exports it. Its own wineserver, and so
# its own desktop, then belongs to this test's X server: a wineserver that
# headless programs started first has a desktop with no display at all.
#
# close_dialog SHOT PID waits (30 s at most) for a window named "suslik", the
# game's dialog, takes a screenshot of the screen to SHOT, closes the dialog
# with Return and waits (20 s) for PID to end; it fails, saying why, when no
# dialog showed or PID went on (and is then ended). The caller waits for PID
# for its exit status.
#
# end_display stops both, and removes the copy.

start_xvfb() {
    local dir="$1" size="${2:-1024x768}"
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(cat "$dir/display")"
    export DISPLAY
}

private_wine_prefix() {
    local prefix="$1/prefix" dpi="${2:-}"
    mkdir -p "$prefix"
    cp -al "${WINEPREFIX:?}/drive_c" "$prefix/drive_c"
    cp -a "$WINEPREFIX/dosdevices" "$WINEPREFIX"/*.reg "$WINEPREFIX/.update-timestamp" "$prefix/"
    export WINEPREFIX="$prefix"
    private_prefix="$prefix"
    if [ -n "$dpi" ]; then
        /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    fi
}

end_display() {
    if [ -n "${private_prefix:-}" ]; then
        /usr/lib/wine/wineserver -k 2>/dev/null || true
        /usr/lib/wine/wineserver -w 2>/dev/null || true
        rm -rf "$private_prefix"
        private_prefix=
    fi
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}

close_dialog() {
    local shot="$1" pid="$2" shown=
    for _ in $(seq 150); do
        shown="$(xdotool search --onlyvisible --name '^suslik$' 2>/dev/null | head -1)" && [ -n "$shown" ] && break
        sleep 0.2
    done
    if [ -z "$shown" ]; then
        kill "$pid" 2>/dev/null || true
        echo "no dialog within 30 s"
        return 1
    fi
    sleep 0.5
    import -window root "$shot"
    xdotool windowfocus --sync "$shown" key Return 2>/dev/null || true
    if ! timeout 20 tail --pid="$pid" -f /dev/null; then
        kill "$pid" 2>/dev/null || true
        echo "still running once its dialog was closed"
        return 1
    fi
}
