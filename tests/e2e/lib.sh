# Helpers shared by the end-to-end scripts.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

fresh_scratch() {
    rm -rf "$SCRATCH"
    mkdir -p "$SCRATCH"
    export XDG_RUNTIME_DIR="$SCRATCH/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
}

# expect_json_field FILE KEY VALUE: the state dump holds "KEY": VALUE.
expect_json_field() {
    grep -q -F "\"$2\": $3" "$1" || fail "expected \"$2\": $3 in $1: $(head -c 400 "$1")"
}
