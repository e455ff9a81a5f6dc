# The script driver on an editor station: keys give their boxes and caption
# marks in order, Alt + Down opens the editor, and the editor's commands edit
# and save the disc data.
source "$E2E_LIB"
fresh_scratch
cd "$SCRATCH"

cp -r "$(dirname "$QUENDRA")/demo-disc" disc
mkdir -p drive_c
export QUENDRA_DRIVE_C="$SCRATCH/drive_c"

cat > keys.txt <<'SCRIPT'
key 65
key 40 alt
state keys.json
SCRIPT
"$QUENDRA" --headless --script keys.txt disc > keys.log 2> err.txt || fail "keys: $(cat err.txt)"
expected='msgbox "s"
caption "Quendra CDROM*"
msgbox "s"
caption "Quendra CDROM**"
msgbox "Interface programming - Rinna Tovel"
msgbox "ARR"'
[ "$(grep -v '^navigate' keys.log)" = "$expected" ] || fail "key effects: $(cat keys.log)"
grep -q -F '"editor": {"visible": false' keys.json || fail "no editor opens without the marker"

touch drive_c/editorstation.txt
cat > edit.txt <<'SCRIPT'
key 40 alt
editor select 2
editor type Edit1 Sunk without trace
editor delete
editor save
state edit.json
SCRIPT
"$QUENDRA" --headless --script edit.txt disc > edit.log 2> err.txt || fail "edit: $(cat err.txt)"
grep -q -F 'msgbox "Only the last title can be deleted"' edit.log ||
    fail "DELETE of a title before the last should say so: $(cat edit.log)"
grep -q -F '"editor": {"visible": true, "caption": "2"' edit.json ||
    fail "the editor should be open on block 2: $(grep -o '"editor".\{60\}' edit.json)"
grep -a -q -F "Sunk without trace" disc/engine/data/discdata.qdx || fail "SAVE should write the edit"

printf 'editor open\neditor select 99\n' > bad.txt
status=0
"$QUENDRA" --headless --script bad.txt disc > /dev/null 2> err.txt || status=$?
[ "$status" -eq 2 ] && grep -q "script line 2: the title list has no row 99" err.txt ||
    fail "a row the title list lacks should stop the script: $status $(cat err.txt)"
echo ok
