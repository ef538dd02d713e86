#!/usr/bin/env bash
# A mission recorded headless (its buttons through `call`, its fight by `kill`) and replayed
# in a window ends with the kills and coins of the recording, every digest equal.
set -euo pipefail
game=$1
xvfb=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# shellcheck source=tests/app/answers.sh
source "$(dirname "$0")/answers.sh"

cat >"$dir/mission.txt" <<'END'
wait 4
call /WeaponSwitch WeaponSwitch.Human_Select
call /WeaponSwitch WeaponSwitch.OnLevelMode
call /WeaponSwitch WeaponSwitch.OnPlay
call /WeaponSwitch WeaponSwitch.SelectLevel 1
wait 3
kill all
wait 2
kill all
wait 10
active /Canvas/LevelComplete
store get Kills
store get HightScore
END
"$game" --headless --data-dir "$dir/data" --exec "$dir/mission.txt" --record "$dir/run.jsonl" \
    >"$dir/out"
[[ $(tail -n 3 "$dir/out" | tr '\n' ' ') == "1 2 100 " ]] || fail "the recorded mission did not end won"
frames=$(grep -c '"dt"' "$dir/run.jsonl")
digests=$(grep -c '"digest"' "$dir/run.jsonl")
"$xvfb" -a -s "-screen 0 1280x720x24" "$game" --size 320x240 --data-dir "$dir/window" \
    --replay "$dir/run.jsonl" >"$dir/out" 2>/dev/null || fail "the window's replay exited $?"
expect_answers <<END
replay: $frames frames, $digests digests equal, kills 2, coins 100
END
echo "window replay ok"
