#!/usr/bin/env bash
# The game runs headless for a number of frames, creates its store owner-only and exits 0.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --version | grep -q '^siegeline '
"$game" --headless --frames 30 --data-dir "$dir/data"
[[ -f "$dir/data/progress.db" ]]
[[ $(stat -c %a "$dir/data/progress.db") == 600 ]]
if "$game" --headless --frames 2>/dev/null; then echo "a bad option was accepted"; exit 1; fi
echo "headless run ok"
