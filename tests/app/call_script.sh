#!/usr/bin/env bash
# The first mission played through `call` alone (tests/app/call_script.txt): the answers come
# in order, the bad calls are errors (so the exit code is 1) and the game goes on past them.
# Then the daily reward through `call`, when the front end has a DailyReward.
set -euo pipefail
game=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# shellcheck source=tests/app/answers.sh
source "$(dirname "$0")/answers.sh"

code=0
"$game" --headless --data-dir "$dir/data" --exec "$script" >"$dir/out" || code=$?
[[ $code == 1 ]] || fail "a script with error lines exited $code, not 1"
expect_answers <<'END'
ok
WeaponSelect 2
/WeaponSwitch
error: ARG must be a whole number, not "two"
error: SelectLevel(int) needs an argument
ok
ok
ok
ok
ok
ok
Gameplay 1
1
GameManager
/Level_Mode/Story
error: unknown class "Nope" (try help call)
error: GameManager has no handler "Nope" (try help call)
error: Resume takes no argument
error: /GameManager has no Story_Levels
error: /Level_Mode/Story has no WeaponSwitch
error: Fail takes no argument
error: no object at /Nowhere
error: missing arguments *
killed 1
ok
killed 1
ok
1
2
100
2
ok
ok
Gameplay 1
0
end
END

# The daily reward: the day's coins through the handler its day buttons are bound to.
if ! printf 'help call\n' | "$game" --headless --data-dir "$dir/reward" --exec - |
    grep -q '^DailyReward:'; then
    echo "call script ok (daily reward: no DailyReward in this build)"
    exit 0
fi
reward=$(printf 'wait 4\nfind DailyReward\n' |
    "$game" --headless --data-dir "$dir/reward" --exec - | sed -n 2p)
[[ -n $reward ]] || fail "no object carries the DailyReward on the front end"
printf 'wait 4\nstore get HightScore int\ncall %s DailyReward.GetReward\nstore get HightScore int\n' \
    "$reward" | "$game" --headless --data-dir "$dir/reward" --exec - >"$dir/out" ||
    fail "the daily reward script failed"
mapfile -t got <"$dir/out"
[[ ${got[2]} == ok ]] || fail "DailyReward.GetReward answered \"${got[2]}\""
((got[3] > got[1])) || fail "the reward paid nothing: ${got[1]} coins, then ${got[3]}"
echo "call script ok"
