#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in BUILD_DIR and runs each for SECONDS over
# the corpus kept in the tree; what it finds new goes to BUILD_DIR, never into the tree.
# usage: run.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
shift 2
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(console_line store_open)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="${SL_CLANGXX:-clang++}" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null
for target in "${targets[@]}"; do
    found="$build/found/$target"
    mkdir -p "$found"
    # A crash writes its input to $build as crash-*; the exit status fails the run.
    status=0
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/" -print_final_stats=1 "$found" "$here/corpus/$target" \
        >"$build/$target.log" 2>&1 || status=$?
    grep -E "^stat::number_of_executed_units" "$build/$target.log" | sed "s/^/fuzz_$target: /"
    if [[ $status != 0 ]]; then
        tail -n 60 "$build/$target.log"
        echo "fuzz_$target found a fault (exit $status); the input is in $build/"
        exit 1
    fi
done
echo "fuzz ok: ${targets[*]} for ${seconds} s each"
