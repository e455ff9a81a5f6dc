# Helpers shared by the end-to-end scripts.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# fresh_scratch: an empty scratch folder, and a user of the test's own in it,
# so no test sees another's (or the real user's) cache, settings, Wine prefix
# or drive C: a marker left there would change what other tests show. A test
# that needs one of these somewhere else exports its own afterwards.
fresh_scratch() {
    rm -rf "$SCRATCH"
    mkdir -p "$SCRATCH"
    export XDG_RUNTIME_DIR="$SCRATCH/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    local user="$SCRATCH/user"
    export HOME="$user/home" XDG_CACHE_HOME="$user/cache" XDG_DATA_HOME="$user/data"
    export XDG_CONFIG_HOME="$user/config" QUENDRA_DRIVE_C="$user/drive_c"
    mkdir -p -m 0700 "$HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$QUENDRA_DRIVE_C"
}

# wait_until SECONDS DESCRIPTION COMMAND...: runs COMMAND every tenth of a
# second until it succeeds; fails naming DESCRIPTION when SECONDS pass first.
# The limits are generous: a loaded machine may be slow, never wrong.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "$what (waited $seconds s)"
        sleep 0.1
    done
}

# expect_json_field FILE KEY VALUE: the state dump holds "KEY": VALUE.
expect_json_field() {
    grep -q -F "\"$2\": $3" "$1" || fail "expected \"$2\": $3 in $1: $(head -c 400 "$1")"
}

# main_window PID ERRLOG: prints the id of the program's main window once it
# is shown (within 30 s); fails when the program ends first or never shows it.
main_window() {
    local window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "^Quendra CDROM$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$1" 2>/dev/null || fail "the program ended early: $(tail -5 "$2")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window named Quendra CDROM within 30 s: $(tail -5 "$2")"
    echo "$window"
}

# on_xvfb SIZE COMMAND...: runs COMMAND on an X server of its own, SIZE being
# the screen's WIDTHxHEIGHTxDEPTH. Xvfb takes the first free display itself and
# reports it once it accepts clients (-displayfd), so tests started at the
# same moment never race for one as `xvfb-run -a` can.
on_xvfb() {
    local size=$1 status=0 server number=""
    shift
    local report
    report=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3> "$report" 2> "$report.log" &
    server=$!
    for _ in $(seq 300); do
        number=$(head -n 1 "$report")
        [ -n "$number" ] && break
        kill -0 $server 2> /dev/null || fail "Xvfb did not start: $(tail -3 "$report.log")"
        sleep 0.1
    done
    [ -n "$number" ] || fail "Xvfb reported no display within 30 s"
    DISPLAY=":$number" "$@" || status=$?
    kill $server 2> /dev/null || true
    wait $server 2> /dev/null || true
    rm -f "$report" "$report.log"
    return $status
}

# window_region WINDOW X0 X1 Y0 Y1: a checksum of that part of the window as
# it shows now (columns X0..X1-1 of rows Y0..Y1-1).
window_region() {
    timeout 20 import -silent -window "$1" -crop "$(($3 - $2))x$(($5 - $4))+$2+$4" rgb:- | md5sum
}

# wait_region_rests WINDOW X0 X1 Y0 Y1 BEFORE WHAT: waits (up to 60 s) until
# that part of the window is no longer BEFORE (a window_region checksum) and
# then shows the same twice half a second apart: what moves or grows there
# has come to rest, however slowly the frames come.
wait_region_rests() {
    local before=$6 what=$7 last="" now deadline=$((SECONDS + 60))
    while :; do
        now=$(window_region "$1" "$2" "$3" "$4" "$5") || fail "cannot see the window while waiting for $what"
        [ "$now" != "$before" ] && [ "$now" = "$last" ] && return 0
        [ $SECONDS -lt $deadline ] || fail "$what did not come to rest within 60 s"
        last=$now
        sleep 0.5
    done
}
