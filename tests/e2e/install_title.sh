# A person installs a demo: in the real window under Xvfb, real X pointer
# events open the Demos menu, choose "Star Courier", and press INSTALL NOW once
# its panel has slid in; the disc's installer (a shell script standing in for
# COURIER\SETUP.EXE) runs and leaves its note in $QUENDRA_MARKER_DIR. The
# program's own script only waits and then dumps its state and a screenshot,
# which stay in the scratch folder beside the log.
source "$E2E_LIB"
if [ -z "${INSTALL_TITLE_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env INSTALL_TITLE_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"

demo="$(dirname "$QUENDRA")/demo-disc"
[ -f "$demo/engine/data/discdata.qdx" ] || fail "no demo disc at $demo (build the demo_disc target)"
# A disc's programs run confined: C: is the one folder of the user's they write to.
export QUENDRA_MARKER_DIR="$QUENDRA_DRIVE_C/markers"
mkdir -p "$QUENDRA_MARKER_DIR"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy

# The pointer is driven from outside; the script only lets the program run,
# then records what it shows.
cat > run.txt <<EOF
activate
frames 30
state $SCRATCH/ready.json
wait 25000
shot $SCRATCH/final.png
state $SCRATCH/final.json
EOF
"$QUENDRA" --script run.txt > out.txt 2> err.txt &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

window=$(main_window $program err.txt)

point() { # X Y: the pointer to client coordinates of the window
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.3
}
click() {
    xdotool click 1
    sleep 0.3
}

# The first frames lift the curtains and bring the feature panel down.
wait_until 60 "the script did not dump the state after its first frames" test -f ready.json
row=$(window_region "$window" 340 380 52 58)
panel=$(window_region "$window" 20 370 240 300)
point 400 30 # the Demos button
click
wait_region_rests "$window" 340 380 52 58 "$row" "the drop-down box's first row"
point 360 55 # its first row, "Star Courier"
click
wait_region_rests "$window" 20 370 240 300 "$panel" "the chosen title's panel"
point 60 268 # INSTALL NOW
click

for _ in $(seq 100); do
    grep -q 'SETUP COURIER' "$QUENDRA_MARKER_DIR/installed.txt" 2>/dev/null && break
    sleep 0.1
done
grep -q 'SETUP COURIER' "$QUENDRA_MARKER_DIR/installed.txt" 2>/dev/null ||
    fail "the installer did not run; stderr: $(tail -5 err.txt)"

wait $program || fail "the program ended with status $?: $(tail -5 err.txt)"
trap - EXIT
[ -f final.json ] || fail "no state dump: $(tail -5 err.txt)"
for pair in 'selectedSlot 1' 'shownSlot 1' 'panelState 0' 'activeSection "*installnow"'; do
    set -- $pair
    expect_json_field final.json "$1" "$2"
done
y=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["panelSprites"][1]["y"])' final.json)
[ "$y" = 106 ] || fail "the chosen panel should rest at y 106, not $y"
[ "$(grep -c 'SETUP COURIER' "$QUENDRA_MARKER_DIR/installed.txt")" = 1 ] ||
    fail "the installer should have run once"
echo ok
