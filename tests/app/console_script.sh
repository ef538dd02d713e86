#!/usr/bin/env bash
# The game runs a console script headless: the answers come in order, an error line makes the
# exit code 1 without stopping the script, and the same script without it exits 0. A second
# run reads back what the first one stored.
set -euo pipefail
game=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# shellcheck source=tests/app/answers.sh
source "$(dirname "$0")/answers.sh"

code=0
"$game" --headless --data-dir "$dir/data" --exec "$script" >"$dir/out" || code=$?
[[ $code == 1 ]] || fail "a script with an error line exited $code, not 1"
expect_answers <<'END'
start
ok
ok
ok
3
Accuracy float 0.5
Kills int 3
Name string Big Boss
ok
loading * 0
ok
* 0
error: no key Missing *
0.1666667 1
end
END

grep -v 'the deliberate error' "$script" >"$dir/clean.txt"
"$game" --headless --data-dir "$dir/data2" --exec "$dir/clean.txt" >"$dir/out" ||
    fail "the script without its error line exited $?"
grep -q '^error: ' "$dir/out" && fail "an error without the error line"

# The first run saved its store: a new process reads it back.
printf 'store get Name\nstore get Accuracy float\n' >"$dir/read.txt"
"$game" --headless --data-dir "$dir/data" --exec "$dir/read.txt" >"$dir/out"
[[ $(cat "$dir/out") == $'Big Boss\n0.5' ]] || fail "the store did not survive the process"
echo "console script ok"
