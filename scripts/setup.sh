#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and lays out the program folder
# run/ (the program file, Styles/, Levels/, Sets/ and the bundled content).
# Safe to run again: it only installs and rebuilds what changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

packages=(build-essential cmake ninja-build pkg-config git
  qt6-base-dev libsdl2-dev libfluidsynth-dev zlib1g-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

# The program folder.
run="$top/run"
mkdir -p "$run/Styles" "$run/Levels" "$run/Sets"
install -m 755 build/bin/zabrun2 "$run/zabrun2"
[ -f build/bin/zabedit2 ] && install -m 755 build/bin/zabedit2 "$run/zabedit2"
if [ -d build/content/out ]; then
  for d in Styles Levels Sets; do
    [ -d "build/content/out/$d" ] && cp -a "build/content/out/$d/." "$run/$d/"
  done
fi
echo "Program folder ready: $run"
