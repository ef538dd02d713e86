#!/usr/bin/env bash
# The autoplay bot wins the whole story against the given enemies, and the same seed gives the
# same transcript line for line.
set -euo pipefail
game=$1
enemies=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in 1 2; do
  "$game" --headless --autoplay story --enemies "$enemies" --seed 11 --frame-time 0.025 \
    --no-analytics --data-dir "$dir/data$run" > "$dir/run$run.txt" 2> "$dir/run$run.err" || {
    echo "the bot lost (run $run):"; cat "$dir/run$run.txt"; tail -20 "$dir/run$run.err"; exit 1; }
done
cat "$dir/run1.txt"
# The story's length as the bot found it (the director's missions, from the mission table):
# every one of them won, then the story starts over.
missions=$(sed -n 's/^story complete: \([0-9]*\) missions, .*/\1/p' "$dir/run1.txt")
[[ $missions -gt 1 ]]
grep -q "^mission $missions complete: " "$dir/run1.txt"
grep -q '^mission 1 started again$' "$dir/run1.txt"
[[ $(grep -c '^mission [0-9]* complete: ' "$dir/run1.txt") -eq $missions ]]
diff "$dir/run1.txt" "$dir/run2.txt" || { echo "the same seed gave two transcripts"; exit 1; }
echo "bot story ok ($enemies)"
