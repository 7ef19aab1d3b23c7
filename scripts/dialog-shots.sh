#!/usr/bin/env bash
# Screenshots of the editor's dialogs on a virtual X display: each dialog is
# shown by build/bin/dialogshots, filled from the bundled content, and the
# display is captured (ImageMagick's import, trimmed).
#   scripts/dialog-shots.sh [OUT_FOLDER] [DISPLAY_NUMBER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/dialogshots}
screen=${2:-97}
folder=$top/build/content/out
mkdir -p "$out"
Xvfb ":$screen" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=":$screen" QT_QPA_PLATFORM=xcb
for name in about styleinfo stats colour tools music grid intro hints choose editobject shift setmanager waitcreate; do
  "$top/build/bin/dialogshots" "$name" --folder "$folder" --ms 2500 2>/dev/null &
  shown=$!
  sleep 1.6
  import -window root "$out/$name.png"
  wait "$shown"
  convert "$out/$name.png" -trim +repage "$out/$name.png"
  echo "$out/$name.png"
done
