#!/usr/bin/env bash
# Hostile command lines and inputs: each gets a clear error and an exit code that says so,
# never a silent success, a hang or memory without bound.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "$*"
    exit 1
}
# expect_exit CODE FRAGMENT-OF-STDERR COMMAND...
expect_exit() {
    local want=$1 says=$2
    shift 2
    timeout 60 "$@" >"$dir/out" 2>"$dir/err" </dev/null
    local got=$?
    [[ $got == "$want" ]] || fail "$* exited $got, not $want: $(head -c 500 "$dir/err")"
    grep -q -- "$says" "$dir/err" || fail "$* did not say \"$says\": $(head -c 500 "$dir/err")"
}

mkdir "$dir/scripts"
expect_exit 2 "is a folder" "$game" --headless --data-dir "$dir/data" --exec "$dir/scripts"
expect_exit 2 "needs a file" "$game" --screenshot --headless --data-dir "$dir/data"
expect_exit 1 "needs a display" env -u DISPLAY -u WAYLAND_DISPLAY \
    "$game" --screenshot "$dir/shot.png" --frames 5 --data-dir "$dir/data"
[[ ! -e $dir/shot.png ]] || fail "a screenshot without a display wrote a file"

# A line that never ends: read on without keeping it, and stop on SIGTERM.
"$game" --headless --data-dir "$dir/data" --exec /dev/zero >"$dir/out" 2>&1 &
pid=$!
sleep 3
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid"
(( peak < 400000 )) || fail "--exec /dev/zero peaked at $peak kB"
echo "hostile command lines ok (endless line peaked at $peak kB)"
