#!/usr/bin/env bash
# Another program drives the console through a pipe: every answer arrives as soon as its line
# is sent, before the next one is written.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

coproc GAME { exec "$game" --headless --data-dir "$dir/data" --exec -; }
ask() {
    local answer
    echo "$1" >&"${GAME[1]}"
    if ! IFS= read -r -t 10 answer <&"${GAME[0]}"; then
        echo "no answer to \"$1\" within 10 s"
        exit 1
    fi
    if [[ $answer != "$2" ]]; then
        echo "\"$1\" answered \"$answer\", not \"$2\""
        exit 1
    fi
}
ask "echo hi" "hi"
ask "store set Lives int 4" "ok"
ask "store get Lives" "4"
ask "bogus" 'error: unknown command "bogus" (try help)'
ask "step 5" "ok"
ask "quit" "ok"
pid=$GAME_PID
code=0
wait "$pid" || code=$?
# The error line makes the exit code 1.
[[ $code == 1 ]] || { echo "exited $code, not 1"; exit 1; }
echo "console pipe ok"
