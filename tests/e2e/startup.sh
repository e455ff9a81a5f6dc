# Start-up on the built-in demo disc, as a user meets it: headless, one frame
# shows the values the disc fixes for the run; in the real window under Xvfb
# the caption is "Quendra CDROM" and, once active, the first frame lifts the
# "Loading..." curtains and shows the background.
source "$E2E_LIB"
if [ -z "${STARTUP_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env STARTUP_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy

printf 'state before.json\nactivate\nframes 1\nstate after.json\nshot first.png\n' > headless.txt
"$QUENDRA" --headless --script headless.txt > out.txt 2> err.txt || fail "headless run failed: $(tail -3 err.txt)"
grep -q '^caption "Quendra CDROM"$' out.txt || fail "activation sets the caption: $(cat out.txt)"
expect_json_field before.json spriteCount 12
python3 - <<'PY' || fail "start-up positions"
import json
d = json.load(open("before.json"))
a = json.load(open("after.json"))
assert d["controls"]["curtains"]["visible"] is True
assert a["controls"]["curtains"]["visible"] is False, "the first frame lifts the curtains"
assert d["controls"]["WebBrowser1"]["Left"] == 800
assert (d["installButton"]["x"], d["installButton"]["y"]) == (24, 255)
assert (d["demoPanel"]["x"], d["demoPanel"]["y"]) == (0, 380)
assert d["bottomPanel"]["y"] == 346
assert d["panelSprites"][0]["image"] == d["panelSprites"][1]["image"] == "sliderlistA:courier"
stops = d["tileStops"]
tiles = d["tileSprites"]
assert stops[1] == tiles[0]["x"]
assert all(t["x"] == tiles[0]["x"] and t["y"] == 380 for t in tiles[1:11]), "tiles start stacked"
assert all(stops[k + 1] > stops[k] for k in range(1, 11)), "stops grow left to right"
assert a["panelState"] == -1 and a["activated"] is True
PY

printf 'activate\nframes 20\nshot window.png\nstate window.json\n' > window.txt
"$QUENDRA" --script window.txt > wout.txt 2> werr.txt &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
window=$(main_window $program werr.txt)
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry | awk '{print $2}')
[ "$geometry" = "792x573" ] || fail "the client area is 792 x 573, not $geometry"
wait $program || fail "the window script failed: $(tail -5 werr.txt)"
trap - EXIT
python3 - <<'PY' || fail "the first frame in the window"
import json
w = json.load(open("window.json"))
assert w["controls"]["curtains"]["visible"] is False
assert w["firstFrame"] is False
PY
[ -s window.png ] || fail "no window grab"
echo ok
