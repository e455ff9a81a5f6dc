# Ctrl+C (SIGINT), `kill` (SIGTERM) and a session's end (SIGHUP) end the real
# window the way Exit does, with status 0, one run per signal: with the
# sound library running (SDL's dummy driver starts SDL as a real device
# would), with a message box open, and during a long window script. A long
# headless script ends on them too. Each run is given a generous 10 s; the
# time it took is printed. While a start-up error box shows (the disc's data
# fails start-up, or the disc cannot be opened at all), before the main event
# loop runs, each ends the program as cleanly, within 3 s.
source "$E2E_LIB"
if [ -z "${STOP_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env STOP_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
# Job control: without it the shell starts background programs with SIGINT
# ignored, and a terminal's Ctrl+C could not be tried.
set -m
fresh_scratch
cd "$SCRATCH"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
program=""
trap '[ -z "$program" ] || kill -KILL $program 2> /dev/null || true' EXIT

# stops SIGNAL STATUS WHAT [SECONDS]: the program ends within SECONDS (10
# unless given) of the signal, with STATUS ("any" for whatever the signal
# gives).
stops() {
    local started ended status=0 limit=${4:-10}
    started=$(date +%s%N)
    kill -"$1" $program
    for _ in $(seq $((limit * 10))); do
        kill -0 $program 2> /dev/null || break
        sleep 0.1
    done
    kill -0 $program 2> /dev/null && fail "$3: still running $limit s after SIG$1"
    wait $program || status=$?
    ended=$(date +%s%N)
    program=""
    [ "$2" = any ] || [ $status -eq "$2" ] ||
        fail "$3: SIG$1 ended it with status $status: $(tail -3 err.txt)"
    echo "$3: SIG$1 ended it in $(((ended - started) / 1000000)) ms"
}

for signal in INT TERM HUP; do
    "$QUENDRA" > out.txt 2> err.txt &
    program=$!
    window=$(main_window $program err.txt)
    sleep 1
    stops $signal 0 "the window"
done

# A key's message box is open: its own event loop runs when the signal comes.
"$QUENDRA" > out.txt 2> err.txt &
program=$!
window=$(main_window $program err.txt)
xdotool windowfocus --sync "$window"
xdotool key a
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Quendra CDROM$' | grep -v -x "$window" | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "the key showed no box"
stops TERM 0 "a message box open"

# box_shown: waits (30 s at most) until the program shows a box: a window
# named as it names its own, but smaller. A start-up box shows before the
# main window is mapped.
box_shown() {
    local width
    for _ in $(seq 300); do
        for shown in $(xdotool search --onlyvisible --name '^Quendra CDROM$' 2> /dev/null); do
            width=$(xdotool getwindowgeometry "$shown" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
            [ -n "$width" ] && [ "$width" -lt 792 ] && return
        done
        kill -0 $program 2> /dev/null || fail "the program ended early: $(tail -3 err.txt)"
        sleep 0.1
    done
    fail "no box shown within 30 s: $(tail -3 err.txt)"
}

# A start-up error box: the disc's data gives no titles, so start-up fails
# while the window is first shown, and the box's own loop runs before the
# main one. The box is answered by nobody.
cp -r "$(dirname "$QUENDRA")/demo-disc" broken
python3 - broken/engine/data/discdata.qdx << 'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
lines[lines.index(b'*Spritecount') + 1] = b'0'
open(sys.argv[1], 'wb').write(b'\r\n'.join(lines))
PY
for signal in TERM INT HUP; do
    "$QUENDRA" --disc broken > out.txt 2> err.txt &
    program=$!
    box_shown
    stops $signal 0 "a start-up error box" 3
done

# A disc that cannot be opened is refused in a box of its own (stderr is no
# terminal here): a stop signal closes it, and the refusal's status stays.
"$QUENDRA" --disc "$SCRATCH/no-such-disc" > out.txt 2> err.txt &
program=$!
box_shown
stops TERM 2 "the refusal's box" 3

# A window script that waits a minute stops at once, and runs no further.
printf 'activate\nwait 60000\nstate late.json\n' > long.txt
"$QUENDRA" --script long.txt > out.txt 2> err.txt &
program=$!
window=$(main_window $program err.txt)
sleep 1
stops INT 0 "a window script"
[ ! -e late.json ] || fail "the window script went on after SIGINT"

# The headless driver has no event loop to wait for: the signal's own
# effect ends it.
printf 'frames 100000000\n' > frames.txt
for signal in INT TERM; do
    "$QUENDRA" --headless --script frames.txt > out.txt 2> err.txt &
    program=$!
    sleep 1
    kill -0 $program 2> /dev/null || fail "the headless run ended early: $(tail -3 err.txt)"
    stops $signal any "a headless script"
done
echo ok
