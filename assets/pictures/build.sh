#!/usr/bin/env bash
# Rebuild every assets/<id>.png and docs/pictures.png from assets/pictures/
# (with --out DIR: into DIR/assets/ and DIR/docs/, leaving the tree alone).
# Needs Debian packages: python3 librsvg2-bin imagemagick fonts-dejavu-core
set -euo pipefail
for tool in python3:python3 rsvg-convert:librsvg2-bin convert:imagemagick; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "build.sh: ${tool%%:*} is missing; run: apt-get install ${tool#*:}" >&2
        exit 1
    fi
done
exec python3 "$(dirname "$0")/../../tools/pictures.py" "$@"
