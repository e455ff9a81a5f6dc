# An editor station in the real window: the editor opens at start-up, a title
# typed into "Game Title" with real key events and saved shows in the running
# front-end's Demos menu and in the disc data file; keys on the main window
# show their boxes, mark the caption, and Alt + Down opens the editor again.
source "$E2E_LIB"

if [ -z "${EDITOR_STATION_INNER:-}" ]; then
    fresh_scratch
    export EDITOR_STATION_INNER=1
    on_xvfb 1280x1024x24 bash "$0"
    exit
fi
cd "$SCRATCH"

# A copy of the demo disc, so the test never changes the built one.
cp -r "$(dirname "$QUENDRA")/demo-disc" disc
mkdir -p drive_c
touch drive_c/editorstation.txt
export QUENDRA_DRIVE_C="$SCRATCH/drive_c"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy

new_title="Quasar Quest"
# While the script waits, the editor is worked with the keyboard and the
# mouse; then the script opens the Demos menu of the same front-end. The wait
# leaves room for a start-up and editing slowed many times by a busy machine.
editing_seconds=40
cat > script.txt <<SCRIPT
wait ${editing_seconds}000
activate
move 398 34
frames 2
press
frames 10
state $SCRATCH/state.json
wait 8000
key 40 alt
state $SCRATCH/after-keys.json
SCRIPT
"$QUENDRA" --script script.txt disc > out.txt 2> err.txt &
program=$!
started=$SECONDS

editor=$(timeout 30 xdotool search --sync --name '^n$' | head -n 1) ||
    fail "the editor window did not open at start-up: $(cat err.txt)"
xdotool windowfocus --sync "$editor"
editor_caption_is() { [ "$(xdotool getwindowname "$editor")" = "$1" ]; }
# Row 0 of "Titles on this Disc", then the arrow key down to the first title.
xdotool mousemove --window "$editor" 40 24 click 1
wait_until 30 "clicking row 0 should show its number" editor_caption_is 0
xdotool key Down
wait_until 30 "selecting a title should show its number" editor_caption_is 1
# "Game Title": select its text and type over it; then SAVE. X delivers the
# events in order, so each lands after the one before.
xdotool mousemove --window "$editor" 250 26 click 1
xdotool key ctrl+a
xdotool type --delay 40 "$new_title"
xdotool mousemove --window "$editor" 90 320 click 1
saved() { grep -a -q -F "$new_title" disc/engine/data/discdata.qdx; }
wait_until 60 "SAVE should write the new title to the disc data file" saved
[ $((SECONDS - started)) -lt $((editing_seconds - 2)) ] ||
    fail "the editing took longer than the script waits"

# The message box on screen: a visible window of the program's title that is
# not the main window.
find_box() {
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        for w in $(xdotool search --onlyvisible --name '^Quendra CDROM$' 2>/dev/null); do
            [ "$w" = "$main" ] && continue
            case "$(xdotool getwindowgeometry "$w")" in *" 1x1"*) continue ;; esac
            echo "$w"
            return 0
        done
        sleep 0.2
    done
    return 1
}

# close_box TEXT: a modal box came up, and Return closes it.
close_box() {
    local box
    box=$(find_box) || fail "no box came up for \"$1\""
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    box_gone() { ! xdotool search --onlyvisible --name '^Quendra CDROM$' | grep -qx "$box"; }
    wait_until 30 "the box for \"$1\" did not close" box_gone
}

wait_until $((editing_seconds + 60)) "the script did not dump the state" test -f state.json
main=""
for w in $(xdotool search --name '^Quendra CDROM'); do
    case "$(xdotool getwindowgeometry "$w")" in *792x573*) main=$w ;; esac
done
[ -n "$main" ] || fail "no main window"
xdotool windowfocus --sync "$main"
xdotool key a
close_box s
[ "$(xdotool getwindowname "$main")" = "Quendra CDROM*" ] ||
    fail "a key should add a star to the caption: $(xdotool getwindowname "$main")"
# The script's Alt + Down: "s", the credits and "ARR", one after another.
for text in s "Interface programming - Rinna Tovel" ARR; do close_box "$text"; done

wait "$program" || fail "the program failed: $(cat err.txt)"
python3 - "$new_title" <<'PY' || fail "state: $(head -c 600 state.json)"
import json, sys
state = json.load(open("state.json"))
title = sys.argv[1]
editor = state["editor"]
assert editor["visible"], "the editor should be open"
assert editor["fields"]["title"] == {"text": title, "enabled": True}, editor["fields"]["title"]
assert editor["features"][1] == title, editor["features"]
rows = state["controls"]["menusource"]["rows"]
assert state["activeSection"] == "demos", state["activeSection"]
assert rows and rows[0] == title, rows
after = json.load(open("after-keys.json"))
assert after["caption"] == "Quendra CDROM**", after["caption"]
assert after["altStartup"] is True
assert after["editor"]["visible"], "Alt + Down on an editor station opens the editor"
PY
echo ok
