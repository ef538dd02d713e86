# Shared by the console's script tests: `source` it after setting $dir.
fail() { echo "$1"; echo "--- output:"; cat "$dir/out"; exit 1; }

# The lines of $dir/out against the patterns given on standard input, one a line.
expect_answers() {
    local -a want got
    mapfile -t want
    mapfile -t got <"$dir/out"
    [[ ${#got[@]} == "${#want[@]}" ]] || fail "${#got[@]} answer lines, not ${#want[@]}"
    for i in "${!want[@]}"; do
        # shellcheck disable=SC2053  # the expected line is a pattern
        [[ ${got[$i]} == ${want[$i]} ]] ||
            fail "line $((i + 1)): \"${got[$i]}\", not \"${want[$i]}\""
    done
}
