# The banners on the demo disc: the middle one animates and changes after
# 10 s, and a click on it opens that banner's program 600 ms later; the side
# banners lead to the subscription page. First with the script driver (exact
# timing), then in a real window under Xvfb with a real mouse click.
source "$E2E_LIB"
fresh_scratch
cd "$SCRATCH"

export DEMO="$(dirname "$QUENDRA")/demo-disc"
[ -d "$DEMO/engine/images/banners" ] || fail "no demo disc beside the program: $DEMO"
# A disc's programs run confined: C: is the one folder of the user's they write to.
export QUENDRA_MARKER_DIR="$QUENDRA_DRIVE_C"
export SDL_AUDIODRIVER=dummy QT_QUICK_BACKEND=software

# region_differs A.png B.png: the pictures differ inside the middle banner's
# rectangle (163..631 x 505..565 of the client area).
region_differs() {
    python3 "$(dirname "$E2E_LIB")/shots.py" differs "$1" "$2" 163 631 505 565
}

# some_pair_differs A B C: at least two of the shots differ in the banner.
some_pair_differs() {
    region_differs "$1" "$2" || region_differs "$2" "$3" || region_differs "$1" "$3"
}

# --- The script driver: virtual time, exact.
cat > headless.txt <<'EOF'
activate
frames 30
shot h1.png
wait 900
shot h2.png
wait 900
shot h3.png
wait 7500
state h-before.json
wait 300
state h-rotated.json
click adbanner
wait 599
state h-pending.json
wait 1
click GIFImage2
wait 600
state h-page.json
EOF
"$QUENDRA" --headless --disc "$DEMO" --script headless.txt > headless.out 2> headless.err ||
    fail "headless run failed: $(cat headless.err)"
some_pair_differs h1.png h2.png h3.png || fail "the middle banner does not animate (script driver)"
expect_json_field h-before.json currentBanner 1
expect_json_field h-rotated.json currentBanner 0
expect_json_field h-pending.json pendingCommand '"Exes/couriervid.sh"'
grep -q -F 'shell "Exes/couriervid.sh"' headless.out ||
    fail "banner 0's program was not opened: $(cat headless.out)"
expect_json_field h-page.json pendingUrl '"https://subscribe.example.com/quendra-magazine/"'

# --- A real window: real time and a real mouse click.
# The window runs in the disc's folder: its files go to the scratch folder by
# full paths.
cat > window.txt <<EOF
activate
frames 30
state $SCRATCH/w-start.json
shot $SCRATCH/w1.png
wait 900
shot $SCRATCH/w2.png
wait 900
shot $SCRATCH/w3.png
wait 9000
state $SCRATCH/w-rotated.json
wait 4000
state $SCRATCH/w-end.json
EOF

on_xvfb 1280x1024x24 bash -c '
    set -u
    "$QUENDRA" --disc "$DEMO" --script window.txt > window.out 2> window.err &
    pid=$!
    for _ in $(seq 300); do
        [ -s w-rotated.json ] && break
        sleep 0.1
    done
    window=$(xdotool search --onlyvisible --name "^Quendra CDROM$" | head -n 1)
    if [ -n "$window" ]; then
        # The middle of the middle banner.
        xdotool mousemove --window "$window" 397 535 click 1
    else
        echo "no window found" > xdotool.err
    fi
    wait "$pid"
' || fail "window run failed: $(cat window.err) $(cat xdotool.err 2>/dev/null)"

[ -s w-rotated.json ] || fail "the window script did not reach the rotation: $(cat window.err)"
some_pair_differs w1.png w2.png w3.png || fail "the middle banner does not animate (window)"
expect_json_field w-start.json currentBanner 1
expect_json_field w-rotated.json currentBanner 0
# The program is started detached; give it a moment to leave its note.
for _ in $(seq 50); do
    grep -q -x "RUN couriervid" "$QUENDRA_MARKER_DIR/installed.txt" 2>/dev/null && break
    sleep 0.1
done
grep -q -x "RUN couriervid" "$QUENDRA_MARKER_DIR/installed.txt" 2>/dev/null ||
    fail "the click on banner 0 did not run its program: $(cat "$QUENDRA_MARKER_DIR/installed.txt" 2>/dev/null) $(cat window.err)"
expect_json_field w-end.json pendingCommand '""'
echo ok
