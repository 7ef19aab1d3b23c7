#!/usr/bin/env bash
# Pictures of the editor's dialogs as the running program opens them: zabedit2
# on a bundled level in a program folder of its own, on a virtual X display,
# its accelerators sent by xdotool and the display captured by ImageMagick.
#   scripts/editor-shots.sh [OUT_FOLDER] [DISPLAY_NUMBER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/editorshots}
screen=${2:-96}
[ ! -e "/tmp/.X$screen-lock" ] || { echo "display :$screen is in use; name another" >&2; exit 2; }
mkdir -p "$out"
folder=$(mktemp -d)
cp -r "$top/build/content/out/." "$folder/"
cp "$top/build/bin/zabedit2" "$folder/"
Xvfb ":$screen" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
editor=
trap '[ -z "$editor" ] || kill "$editor" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$folder"' EXIT
sleep 1
export DISPLAY=":$screen" QT_QPA_PLATFORM=xcb
(cd "$folder" && exec ./zabedit2 Levels/09-three-hatches.lev >/dev/null 2>&1) &
editor=$!
sleep 3
capture() {
  import -window root "$out/$1.png"
  echo "$out/$1.png"
}
# There is no window manager: a click on the empty part of the view gives the
# window the keyboard.
focus() {
  xdotool mousemove 700 500 click 1
  sleep 0.3
}
capture main
for shot in stats:ctrl+d tools:ctrl+t music:ctrl+m intro:alt+i hints:alt+h shift:alt+s grid:shift+g \
  choose:shift+o setmanager:ctrl+e openlevel:ctrl+o; do
  focus
  xdotool key "${shot#*:}"
  sleep 1.2
  capture "${shot%%:*}"
  xdotool key Escape
  sleep 0.6
done
# New Level: the style's file dialog, then the information of the chosen style.
focus
xdotool key ctrl+n
sleep 1.2
capture newlevel
xdotool type --delay 40 "orig-pink.sty"
xdotool key Return
sleep 1.5
capture styleinfo
xdotool key Return
