# The window on a disc image, under Xvfb: the demo disc's Joliet image shows
# its start page and a Support page with its pictures exactly as the folder
# does, a command link of the page starts a program of the image, and INSTALL
# NOW copies the title's folder to the launch cache and runs its installer; a
# second INSTALL NOW starts it again from the same copy.
source "$E2E_LIB"
if [ -z "${IMAGE_WINDOW_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env IMAGE_WINDOW_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"

build=$(dirname "$QUENDRA")
image="$build/demo-disc-joliet.iso"
[ -f "$image" ] || fail "no Joliet image beside the program (build demo_disc_images)"
# A disc's programs run confined: C: is the one folder of the user's they write to.
export QUENDRA_MARKER_DIR="$QUENDRA_DRIVE_C/markers"
export XDG_CACHE_HOME="$SCRATCH/cache"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
mkdir -p "$QUENDRA_MARKER_DIR"

# The Support menu's first row shows the FAQ page, which has a picture.
support='move 500 68
frames 2
press
frames 40
move 480 90
frames 2
press
frames 10
wait 4000'
install='move 400 30
frames 2
press
frames 30
move 360 55
frames 2
press
frames 60
move 60 268
frames 2
press
frames 10
wait 4000'

cat > folder.txt <<EOF
activate
frames 30
$support
state $SCRATCH/folder-support.json
shot $SCRATCH/folder-support.png
EOF
"$QUENDRA" --script folder.txt "$build/demo-disc" > folder.out 2> folder.err ||
    fail "the folder run failed: $(tail -5 folder.err)"

# Shots 350 ms apart for 2.4 s: both frames of a 700 ms GIF show in them even
# when a busy machine holds a frame for twice its time.
gif_shots="-1 -2 -3 -4 -5 -6 -7"
cat > image.txt <<EOF
activate
frames 30
$support
state $SCRATCH/image-support.json
shot $SCRATCH/image-support.png
$(for n in $gif_shots; do printf 'wait 350\nshot %s/image-support%s.png\n' "$SCRATCH" "$n"; done)
navigate quendra-disc://disc/engine/claunch_Exes/tapirgame.sh
wait 2000
move 300 110
press
frames 5
$install
state $SCRATCH/installed-once.json
move 300 300
frames 2
move 60 268
frames 2
press
frames 10
wait 4000
state $SCRATCH/installed-twice.json
EOF
"$QUENDRA" --script image.txt "$image" > image.out 2> image.err &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
courier=""
for _ in $(seq 600); do
    courier=$(ls -d "$XDG_CACHE_HOME"/quendra/*/*/files/COURIER 2> /dev/null || true)
    [ -n "$courier" ] && [ -f installed-once.json ] && break
    kill -0 $program 2> /dev/null || break
    sleep 0.1
done
[ -n "$courier" ] || fail "INSTALL NOW did not copy COURIER to the launch cache: $(tail -5 image.err)"
first_copy=$(stat -c %i "$courier")
wait $program || fail "the image run ended with status $?: $(tail -5 image.err)"
trap - EXIT

# The start page and the Support page with its picture, as from the folder.
grep -q -F "quendra-disc://disc/engine/support/faq.html" image.err &&
    fail "the Support page was refused: $(cat image.err)"
expect_json_field image-support.json WebBrowser1 '{"Left": -3'
crop=$(python3 -c '
import json, sys
b = json.load(open(sys.argv[1]))["controls"]["WebBrowser1"]
left, top = max(b["Left"], 0), max(b["Top"], 0)
print("%dx%d+%d+%d" % (b["Width"] + b["Left"] - left, b["Height"] + b["Top"] - top, left, top))
' image-support.json)
# The page's FREE ISSUE bar is a GIF of two frames, 700 ms each, whose phase
# at a shot follows how long the page took to load: the image run's shots
# hold both frames, and one of them must be the folder's shot.
convert-im6.q16 folder-support.png -crop "$crop" +repage folder-page.png
differing=""
for n in "" $gif_shots; do
    convert-im6.q16 "image-support$n.png" -crop "$crop" +repage "image-page$n.png"
    differing="$differing $(compare-im6.q16 -metric AE folder-page.png "image-page$n.png" null: 2>&1 || true)"
done
[[ " $differing " == *" 0 "* ]] ||
    fail "the Support page from the image differs from the folder's in$differing pixels (shots 350 ms apart)"
colours=$(convert-im6.q16 image-page.png -format %k info:)
[ "$colours" -gt 8 ] || fail "the Support page shows no picture ($colours colours)"

# The page's command link and the two installs, each started from the cache.
grep -q 'RUN tapirgame' "$QUENDRA_MARKER_DIR/installed.txt" ||
    fail "the page's command link did not start its program: $(tail -5 image.err)"
[ "$(grep -c 'SETUP COURIER' "$QUENDRA_MARKER_DIR/installed.txt")" = 2 ] ||
    fail "INSTALL NOW should have run the installer twice: $(cat "$QUENDRA_MARKER_DIR/installed.txt")"
[ "$(stat -c %i "$courier")" = "$first_copy" ] || fail "the second install copied COURIER again"
[ -x "$courier/SETUP.EXE" ] || fail "the copied installer is not executable"
[ -z "$(ls -A "$(dirname "$(dirname "$(dirname "$courier")")")" | grep '^\.partial' || true)" ] ||
    fail "a temporary copy was left behind"
echo ok
