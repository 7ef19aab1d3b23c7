#!/usr/bin/env bash
# Installs what is missing of scripts/packages.txt (Debian 12), builds, and lays
# out the program folder run/ (the program file, Styles/, Levels/, Sets/ and the
# bundled content).
# Safe to run again: it only installs and rebuilds what changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# One package a line in scripts/packages.txt; '#' starts a comment.
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' scripts/packages.txt)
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

# ZAB_BUILD_TYPE picks the CMake build type, ZAB_WERROR=ON makes warnings errors
# (the test script's builds).
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${ZAB_BUILD_TYPE:-RelWithDebInfo}" \
  -DZAB_WERROR="${ZAB_WERROR:-OFF}" >/dev/null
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
