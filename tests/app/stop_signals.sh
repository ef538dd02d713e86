#!/usr/bin/env bash
# SIGTERM and Ctrl-C (SIGINT) end a running game as closing its window does: the store is
# saved and the game exits 0. Usage: stop_signals.sh GAME [window]
set -euo pipefail
game=$1
mode=${2:-headless}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Waits for the game to exit after `kill -SIG`; fails when it is still running after 10 s.
stopped() {
    local pid=$1 signal=$2 code=0
    kill "-$signal" "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        echo "$mode: still running 10 s after SIG$signal"
        exit 1
    fi
    wait "$pid" || code=$?
    [[ $code == 0 ]] || { echo "$mode: exited $code after SIG$signal"; exit 1; }
}

stored() {
    echo "store get $1" | "$game" --headless --no-analytics --data-dir "$dir/data" --exec -
}

for signal in TERM INT; do
    rm -rf "$dir/data"
    if [[ $mode == window ]]; then
        # The window saves as it plays; on the signal it must end as a closed window does.
        "$game" --no-analytics --data-dir "$dir/data" --size 320x240 >"$dir/out" 2>&1 &
        pid=$!
        for _ in $(seq 200); do
            [[ -f "$dir/data/progress.db" && $(stored currentWeapon0) == 1 ]] && break
            sleep 0.1
        done
        stopped "$pid" "$signal"
        [[ $(stored currentWeapon0) == 1 ]] || { echo "window: the store was not kept"; exit 1; }
        # Without a sound card: one line that says so, none of the sound library's own.
        if grep -q '^ALSA lib' "$dir/out" || (($(grep -c 'sound is off' "$dir/out") > 1)); then
            echo "window: the terminal got the sound library's errors:"
            cat "$dir/out"
            exit 1
        fi
    else
        # The script waits on its pipe with a change not yet written; the signal ends the
        # wait, and the change reaches the file.
        fifo="$dir/in"
        mkfifo "$fifo"
        "$game" --headless --no-analytics --data-dir "$dir/data" --exec - <"$fifo" >"$dir/out" &
        pid=$!
        exec 3>"$fifo"
        echo "store set HightScore int 777" >&3
        for _ in $(seq 100); do
            grep -q '^ok' "$dir/out" && break
            sleep 0.1
        done
        stopped "$pid" "$signal"
        exec 3>&-
        rm -f "$fifo"
        [[ $(stored HightScore) == 777 ]] || { echo "headless: the store was not saved"; exit 1; }
    fi
done
echo "$mode: stop signals ok"
