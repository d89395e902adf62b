#!/usr/bin/env bash
# Rebuilds every sprite PNG and assets/Image/sprites.json from the drawings in this folder.
# Needs python3 and rsvg-convert (Debian: librsvg2-bin). Extra arguments go to sprites.py,
# for example: tools/sprites/build.sh --only logo,btn_play --svg-dir /tmp/svg
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PYTHONDONTWRITEBYTECODE=1 exec python3 "$here/sprites.py" "$here/../../assets" "$@"
