#!/usr/bin/env bash
# A bot run recorded and replayed headless reaches the same state at every digest; the same
# recording with one frame's input changed goes another way from that frame and says where;
# a cut, foreign or other version's file is refused before a frame is played.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# shellcheck source=tests/app/answers.sh
source "$(dirname "$0")/answers.sh"

"$game" --autoplay story --data-dir "$dir/data" --record "$dir/run.jsonl" >"$dir/bot" ||
    { cp "$dir/bot" "$dir/out"; fail "the bot's recorded run failed"; }
coins=$(sed -n 's/^story complete: .*coins \([0-9]*\)$/\1/p' "$dir/bot")
[[ -n $coins ]] || { cp "$dir/bot" "$dir/out"; fail "the bot did not finish the story"; }

"$game" --headless --replay "$dir/run.jsonl" >"$dir/out" 2>/dev/null || fail "the replay exited $?"
frames=$(grep -c '"dt"' "$dir/run.jsonl")
digests=$(grep -c '"digest"' "$dir/run.jsonl")
expect_answers <<END
replay: $frames frames, $digests digests equal, kills *, coins $coins
END

# One frame of walking turned round, in the first mission (after its first ten seconds).
line=$(awk -F'"f":' '/"move":/ { split($2, a, ","); if (a[1] + 0 >= 900) { print NR; exit } }' \
    "$dir/run.jsonl")
[[ -n $line ]] || fail "the recording has no walking frame to change"
edited=$(sed -n "${line}s/.*\"f\":\([0-9]*\).*/\1/p" "$dir/run.jsonl")
sed "${line}s/\"move\":\[[^]]*\]/\"move\":[0,-1]/" "$dir/run.jsonl" >"$dir/edited.jsonl"
cmp -s "$dir/run.jsonl" "$dir/edited.jsonl" && fail "the edit changed nothing"
code=0
"$game" --headless --replay "$dir/edited.jsonl" >"$dir/out" 2>/dev/null || code=$?
[[ $code == 1 ]] || fail "the edited replay exited $code, not 1"
first=$(((edited / 60 + 1) * 60))  # the first digest after the changed frame
grep -q "^replay: frame $first: the state differs:" "$dir/out" ||
    fail "the difference was not reported at frame $first (frame $edited changed)"
grep -q '^  player: ' "$dir/out" || fail "the report does not say the player differs"

refused() {  # FILE REASON: refused with exit 2, the reason on stderr, nothing played
    local code=0
    "$game" --headless --replay "$1" >"$dir/out" 2>"$dir/err" || code=$?
    [[ $code == 2 ]] || fail "$1 was not refused (exit $code)"
    grep -q "$2" "$dir/err" || { cat "$dir/err" >>"$dir/out"; fail "$1: no \"$2\""; }
    [[ ! -s $dir/out ]] || fail "$1 was partly played"
}
head -n 2000 "$dir/run.jsonl" >"$dir/short.jsonl"
refused "$dir/short.jsonl" "cut short"
head -c 50000 "$dir/run.jsonl" >"$dir/cut.jsonl"
refused "$dir/cut.jsonl" "not a record"
printf 'PK\003\004 not a recording\n' >"$dir/foreign.jsonl"
refused "$dir/foreign.jsonl" "not a siegeline recording"
sed '1s/"version":"[^"]*"/"version":"0.0.0-old"/' "$dir/run.jsonl" >"$dir/old.jsonl"
refused "$dir/old.jsonl" "recorded by siegeline 0.0.0-old, this is siegeline"
refused "$dir/missing.jsonl" "cannot read"
code=0
"$game" --headless --frames 1 --data-dir "$dir/data" --record "$dir/no/such/folder/run.jsonl" \
    >"$dir/out" 2>&1 || code=$?
[[ $code == 2 ]] && grep -q "cannot write the recording" "$dir/out" ||
    fail "a recording that cannot be written was not refused (exit $code)"
echo "replay ok"
