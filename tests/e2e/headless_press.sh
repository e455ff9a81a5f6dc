# Pointer moves and presses in a headless script on the demo disc: a title
# chosen from the Demos menu, its readme viewed and printed to a PDF in the
# working folder, its installer started, all as effect lines.
source "$E2E_LIB"
fresh_scratch
cd "$SCRATCH"

cat > run.txt <<'EOF_SCRIPT'
activate
frames 90
move 400 30
press
frames 40
move 360 64
press
frames 80
move 740 200
press
frames 2
state viewed.json
move 10 200
press
move 740 300
press
move 10 200
press
move 60 268
press
EOF_SCRIPT
"$QUENDRA" --headless --script run.txt > out.txt 2> err.txt || fail "the script failed: $(cat err.txt)"
# A press away from everything after an action only closes it ("klick").
expected='sound rollover
sound rollover
sound klick
sound rollover
sound klick
sound rollover
print "READMES\LEVIATHN.RTF"
sound klick
sound rollover
shell "LEVIATHN\SETUP.EXE"'
actual=$(grep -v -e '^navigate' -e '^caption' out.txt)
[ "$actual" = "$expected" ] || fail "effects were:
$actual"
expect_json_field viewed.json selectedSlot 2
expect_json_field viewed.json shownSlot 2
grep -q '"Panel4": {"visible": true}' viewed.json || fail "the readme should be shown: $(grep -o '"Panel4[^}]*}' viewed.json)"
head -c 5 quendra-prints/print-1.pdf | grep -q '%PDF-' || fail "no PDF at quendra-prints/print-1.pdf"
[ ! -e quendra-prints/print-2.pdf ] || fail "one print, one file"
echo ok
