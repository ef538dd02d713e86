#!/usr/bin/env bash
# The autoplay bot plays a mode beyond the story to its end (survival: to its fall or its
# time), and the same seed gives the same transcript line for line. With BOT_SEEDS="2 4 ..."
# it plays once on each of those seeds instead (the shots, spawns and templates differ).
set -euo pipefail
game=$1
mode=$2
expect=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
play() {  # seed, run name, the mode's own options
  local seed=$1 run=$2
  shift 2
  "$game" --headless --autoplay "$mode" "$@" --seed "$seed" --frame-time 0.025 --no-analytics \
    --data-dir "$dir/data$run" > "$dir/run$run.txt" 2> "$dir/run$run.err" || {
    echo "the bot did not finish $mode (seed $seed):"; cat "$dir/run$run.txt"
    tail -20 "$dir/run$run.err"; exit 1; }
  grep -Eq "$expect" "$dir/run$run.txt" || {
    echo "seed $seed: no line matching: $expect"; cat "$dir/run$run.txt"; exit 1; }
}
if [ -n "${BOT_SEEDS:-}" ]; then
  for seed in $BOT_SEEDS; do
    play "$seed" "seed$seed" "$@"
    echo "seed $seed: $(tail -1 "$dir/runseed$seed.txt")"
  done
  echo "bot $mode ok on seeds $BOT_SEEDS"
  exit 0
fi
for run in 1 2; do play 3 "$run" "$@"; done
cat "$dir/run1.txt"
diff "$dir/run1.txt" "$dir/run2.txt" || { echo "the same seed gave two transcripts"; exit 1; }
echo "bot $mode ok"
