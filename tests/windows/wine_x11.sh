#!/usr/bin/env bash
# Runs a Windows program under Wine on an X server of its own, with Qt's
# windows platform: a real window, as on Windows.
#
#   wine_x11.sh [--screen WxH] [--dpi N] WORK_DIR PROGRAM.exe [ARGS...]
#
# in a copy of $WINEPREFIX; --screen gives the X server's size (1024x768
# unless given), --dpi N gives its screens N dots per inch (Windows' 125 %
# is 120, 150 % is 144). The exit code is the program's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=display.sh
. "$here/display.sh"

dpi= screen=
while [ "${1:-}" = --dpi ] || [ "${1:-}" = --screen ]; do
    if [ "$1" = --dpi ]; then dpi="$2"; else screen="$2"; fi
    shift 2
done
work="$1"
shift
rm -rf "$work"
mkdir -p "$work"
trap end_display EXIT

start_xvfb "$work" "$screen"
private_wine_prefix "$work" "$dpi"
export WINEQT_QPA_PLATFORM=windows
/usr/lib/wine/wine64 "$@"
