#!/usr/bin/env bash
# Set-up (a Release build with warnings as errors), then every test: the check
# that the set-up's package list brings everything the builds used, the check
# that no include or library reaches across a layer the wrong way, the unit
# and program tests, the same tests under the address and undefined-behaviour
# sanitizers (clang), and a bounded run of each fuzz target on its seed corpus.
# Fails when anything fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
ZAB_BUILD_TYPE=Release ZAB_WERROR=ON "$top/scripts/setup.sh"
cd "$top"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ZABRUN2_NONINTERACTIVE=1 ZABEDIT2_NONINTERACTIVE=1

echo "== package check"
scripts/check-packages.sh build
# The check finds a package left out: without libstb-dev it must fail, naming it.
reduced=$(mktemp)
grep -v '^libstb-dev$' scripts/packages.txt > "$reduced"
if out=$(scripts/check-packages.sh --list "$reduced" build); then
  echo "$out"
  echo "PACKAGE CHECK FAILURE: a list without libstb-dev passed"
  exit 1
fi
rm -f "$reduced"
grep -q '^  libstb-dev ' <<< "$out" || { echo "$out"; echo "PACKAGE CHECK FAILURE: libstb-dev not named"; exit 1; }

echo "== layer check"
scripts/check-layers.py --libs build
# The check finds a wrong include: media that includes the program, Qt in the
# level data and a dialog helper outside the cwm_* files must fail, each named.
probe=$(mktemp -d)
mkdir -p "$probe/game/media" "$probe/game/data" "$probe/game/process"
echo '#include "game/app/gameapp.h"' > "$probe/game/media/probe.cpp"
echo '#include <QWidget>' > "$probe/game/data/probe.cpp"
echo '#include "platform/qt/dialogs.h"' > "$probe/game/process/probe.cpp"
if out=$(scripts/check-layers.py "$probe"); then
  echo "$out"
  echo "LAYER CHECK FAILURE: wrong includes passed"
  exit 1
fi
rm -rf "$probe"
for f in game/media/probe.cpp game/data/probe.cpp game/process/probe.cpp; do
  grep -q "^$f:1: " <<< "$out" || { echo "$out"; echo "LAYER CHECK FAILURE: $f not named"; exit 1; }
done

echo "== tests"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

echo "== sanitizer build (address, undefined) and fuzz targets"
# binutils' archiver even where LLVM's is installed too, so the build is the
# same on every machine.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_AR="$(command -v ar)" -DCMAKE_RANLIB="$(command -v ranlib)" \
  -DZAB_SANITIZE=ON -DZAB_FUZZ=ON -DZAB_BENCH=OFF -DZAB_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
scripts/check-packages.sh build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp
ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 900

seconds=${ZAB_FUZZ_SECONDS:-30}
# Each target runs on a copy of its seed corpus; as many run at once as there
# are cores, and the first failure stops the run with its report.
fuzz_one() {
  local f=$1 name corpus work
  name=$(basename "$f")
  corpus="$top/fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus/." "$work/" 2>/dev/null || true
  if "$f" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/" "$work" > "$work.log" 2>&1; then
    echo "-- $name clean for ${seconds}s"
    rm -rf "$work" "$work.log"
  else
    { grep -A40 -m1 'ERROR:' "$work.log" || tail -60 "$work.log"; echo "FUZZ FAILURE: $name"; } >&2
    return 1
  fi
}
fuzz_failed=0
running=0
for f in build-asan/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  fuzz_one "$f" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || fuzz_failed=1
    running=$((running - 1))
  fi
  [ "$fuzz_failed" = 0 ] || break
done
while [ "$running" -gt 0 ]; do
  wait -n || fuzz_failed=1
  running=$((running - 1))
done
[ "$fuzz_failed" = 0 ] || { echo "FUZZ FAILURE"; exit 1; }
echo "All tests passed."
