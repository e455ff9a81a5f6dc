# The window script's `activate` under a bare X server (no window manager):
# it waits until the application is really active, so the frames and shots
# after it show the drawn menu, not the "Loading..." curtains. The window is
# taken off the screen as soon as it appears: while it is away `activate`
# keeps asking, and it goes on once the window is back; when the window
# never comes back, the script fails with a clear message.
source "$E2E_LIB"
if [ -z "${ACTIVATE_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env ACTIVATE_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
program=""
trap '[ -z "$program" ] || kill $program 2> /dev/null || true' EXIT

shots() { python3 "$(dirname "$E2E_LIB")/shots.py" "$@"; }

# drawn SHOT: the shot shows the menu; the curtains are black but for their
# caption.
drawn() {
    local black
    black=$(shots count "$1" 0 792 0 573 0,0,0 8)
    [ "$black" -lt $((792 * 573 / 2)) ] || fail "$1 shows the curtains ($black black pixels)"
}

# Away and back: the window is unmapped before the script asks, and mapped
# again while `activate` waits: a second after the dump just before it, well
# inside its 5 s however slow the machine.
printf 'wait 3000\nstate asking.json\nactivate\nstate active.json\nframes 10\nshot back.png\n' > back.txt
"$QUENDRA" --script back.txt > out.txt 2> err.txt &
program=$!
window=$(main_window $program err.txt)
xdotool windowunmap "$window"
wait_until 60 "the script did not reach activate" test -f asking.json
sleep 1
xdotool windowmap "$window" 2> /dev/null ||
    fail "the script ran on while the window was away: $(cat err.txt)"
status=0
wait $program || status=$?
program=""
[ $status -eq 0 ] || fail "the script failed (status $status): $(tail -3 err.txt)"
expect_json_field active.json activated true
drawn back.png

# Never back: `activate` gives up after a few seconds, names its line and
# the script ends with status 2 without running the rest.
printf 'wait 1500\nactivate\nstate never.json\n' > never.txt
"$QUENDRA" --script never.txt > out.txt 2> err.txt &
program=$!
window=$(main_window $program err.txt)
xdotool windowunmap "$window"
started=$(date +%s)
status=0
wait $program || status=$?
program=""
[ $status -eq 2 ] || fail "an activation that never came ended with status $status: $(tail -3 err.txt)"
grep -q '^quendra: script line 2: activate: the window did not become active within 5 s$' err.txt ||
    fail "no clear message: $(cat err.txt)"
[ ! -e never.json ] || fail "the script went on after the failed activate"
[ $(($(date +%s) - started)) -lt 30 ] || fail "activate waited far longer than a few seconds"

# A plain start: `activate` at once, then the menu is drawn.
printf 'activate\nframes 10\nshot first.png\n' > plain.txt
"$QUENDRA" --script plain.txt > out.txt 2> err.txt || fail "the plain script failed: $(tail -3 err.txt)"
drawn first.png
echo ok
