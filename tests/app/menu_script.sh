#!/usr/bin/env bash
# The main menu headless: the reward waits on the first launch and pays into the wallet, the
# settings screen changes the volume, the mouse look and the field of view, the pages open
# through the recording opener, and the exit dialog quits. A second run shows the settings
# the first one kept.
set -euo pipefail
game=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1"; echo "--- output:"; cat "$dir/out"; exit 1; }

"$game" --headless --data-dir "$dir/data" --exec "$script" >"$dir/out" ||
    fail "the menu script exited $?"
expected=$(cat <<'END'
ok
WeaponSelect 2
1
1
COLLECT
ok
ok
200
1
24h 00m 00s
ok
ok
ok
0.5
0.5
ok
ok
2
2.0x
ok
ok
80
ok
ok
ok
ok
ok
1
https://*/privacy
https://*/marshbuck
ok
ok
1
ok
END
)
mapfile -t want <<<"$expected"
mapfile -t got <"$dir/out"
[[ ${#got[@]} == "${#want[@]}" ]] || fail "${#got[@]} answer lines, not ${#want[@]}"
for i in "${!want[@]}"; do
    # shellcheck disable=SC2053  # the expected line is a pattern
    [[ ${got[$i]} == ${want[$i]} ]] || fail "line $((i + 1)): \"${got[$i]}\", not \"${want[$i]}\""
done

cat >"$dir/again.txt" <<'END'
step 240
text /Canvas/Settings/Card/CONTROLS Page/Mouse Value
text /Canvas/Settings/Card/VIDEO Page/Field Of View Value
store get musicvolume
active /Canvas/Daily Reward
END
"$game" --headless --data-dir "$dir/data" --exec "$dir/again.txt" >"$dir/out"
[[ $(cat "$dir/out") == $'ok\n2.0x\n80°\n0.5\n0' ]] || fail "the settings did not survive the process"
echo "menu script ok"
