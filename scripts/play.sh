#!/usr/bin/env bash
# Set-up, then start the game in its program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top/run"
exec ./zabrun2
