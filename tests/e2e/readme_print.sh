# PRINT README on paper a person can read: a readme of several pages, with a
# 20-point heading, 9-point body text and an address too long for a line,
# printed headless (straight to a PDF) and through the real print dialog in
# a window enlarged twice (--scale 2), comes out at its own point sizes,
# wrapped to the page's printable width, on several pages, both times.
source "$E2E_LIB"
if [ -z "${PRINT_UNDER_XVFB:-}" ]; then
    on_xvfb 1920x1280x24 env PRINT_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
program=""
trap 'status=$?; [ -z "$program" ] || kill $program 2> /dev/null || true
      [ $status -eq 0 ] || echo "readme_print: files are in $SCRATCH" >&2' EXIT
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy HOME="$SCRATCH/home"
mkdir -p "$HOME"

demo="$(dirname "$QUENDRA")/demo-disc"
[ -f "$demo/engine/data/discdata.qdx" ] || fail "no demo disc at $demo (build the demo_disc target)"
cp -r "$demo" disc
DISC="$SCRATCH/disc"
# Brass Leviathan's readme becomes a long one.
{
    printf '{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0{\\b\\fs40 Headline}\\par\\fs18 '
    for _ in $(seq 60); do
        printf 'Bodytext of the readme: the pressure gauges glow as the brass submarine dives '
        printf 'under the pack ice, and every rivet of the hull sings in the cold water.\\par '
    done
    printf 'http://www.example.com/%s\\par}' "$(printf 'x%.0s' $(seq 300))"
} > "$DISC/READMES/LEVIATHN.RTF"
measure() { python3 "$(dirname "$E2E_LIB")/printed.py" "$1" --pages 2 Headline=20 Bodytext=9; }

# Choose Brass Leviathan from the Demos menu, then press PRINT README.
cat > print.txt << 'EOF'
activate
frames 90
move 400 30
press
frames 40
move 360 64
press
frames 80
move 745 290
press
frames 5
EOF

"$QUENDRA" --headless --script print.txt "$DISC" > out.txt 2> err.txt ||
    fail "the headless run failed: $(tail -3 err.txt)"
grep -q -F 'print "READMES\LEVIATHN.RTF"' out.txt || fail "no print: $(cat out.txt)"
measure quendra-prints/print-1.pdf || fail "the headless print is not readable paper"

# The window runs the same script; the print dialog it opens is confirmed
# with Return ("Print to File (PDF)", into the home folder or the disc).
"$QUENDRA" --scale 2 --script "$SCRATCH/print.txt" "$DISC" > wout.txt 2> werr.txt &
program=$!
window=$(main_window $program werr.txt)
dialog=""
for _ in $(seq 300); do
    for w in $(xdotool search --onlyvisible --name '^Print' 2> /dev/null); do
        [ "$w" = "$window" ] || dialog=$w
    done
    [ -n "$dialog" ] && break
    kill -0 $program 2> /dev/null || fail "the program ended before any print dialog: $(tail -5 werr.txt)"
    sleep 0.1
done
[ -n "$dialog" ] || fail "no print dialog came up"
xdotool windowfocus --sync "$dialog" 2> /dev/null || true
sleep 0.3
xdotool key Return
wait $program || fail "the window script failed: $(tail -5 werr.txt)"
program=""
pdf=$(find "$HOME" "$DISC" -name '*.pdf' -size +0 | head -n 1)
[ -n "$pdf" ] || fail "the print dialog made no PDF: $(tail -5 werr.txt)"
cp "$pdf" dialog.pdf
measure dialog.pdf || fail "the print through the dialog at --scale 2 is not readable paper"
echo ok
