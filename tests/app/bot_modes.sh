#!/usr/bin/env bash
# The autoplay bot plays a mode beyond the story to its end (survival: to its fall or its
# time), and the same seed gives the same transcript line for line.
set -euo pipefail
game=$1
mode=$2
expect=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in 1 2; do
  "$game" --headless --autoplay "$mode" "$@" --seed 3 --frame-time 0.025 --no-analytics \
    --data-dir "$dir/data$run" > "$dir/run$run.txt" 2> "$dir/run$run.err" || {
    echo "the bot did not finish $mode (run $run):"; cat "$dir/run$run.txt"
    tail -20 "$dir/run$run.err"; exit 1; }
done
cat "$dir/run1.txt"
grep -Eq "$expect" "$dir/run1.txt" || { echo "no line matching: $expect"; exit 1; }
diff "$dir/run1.txt" "$dir/run2.txt" || { echo "the same seed gave two transcripts"; exit 1; }
echo "bot $mode ok"
