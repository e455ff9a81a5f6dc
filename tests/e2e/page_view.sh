# The page view with the real WebEngine, in the window under Xvfb: the start
# page loads off screen, a Saffron Tapir menu entry shows its page over the
# screen, real clicks on the page's command links start a program of the disc
# or end the program, a press on the screen takes the page away, and a web
# address carrying a command word is an ordinary link. A page the program
# shows by itself passes the same command handler. Runs on a copy of the demo
# disc whose Saffron page is replaced by one with two large links, and whose
# third Saffron row names a command instead of a page.
source "$E2E_LIB"
if [ -z "${PAGE_VIEW_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env PAGE_VIEW_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"

demo="$(dirname "$QUENDRA")/demo-disc"
[ -f "$demo/engine/data/discdata.qdx" ] || fail "no demo disc at $demo (build the demo_disc target)"
cp -r "$demo" disc
DISC="$SCRATCH/disc"
sed -i 's|^engine\\news.html\r$|engine\\claunch_Exes/zeppelinpromo.sh\r|' "$DISC/engine/data/discdata.qdx"
grep -q 'claunch_Exes/zeppelinpromo' "$DISC/engine/data/discdata.qdx" ||
    fail "the third Saffron row was not changed"
# A disc's programs run confined: C: is the one folder of the user's they write to.
export QUENDRA_MARKER_DIR="$QUENDRA_DRIVE_C/markers"
mkdir -p "$QUENDRA_MARKER_DIR"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
# The program keeps WebEngine quiet by itself.
unset QT_LOGGING_RULES

# The page sits at client (-3, 130): the launch link covers client x 7..377,
# the exit link x 407..777, both y 140..480.
cat > "$DISC/engine/tapir.html" <<'EOF'
<html><body style="margin:0; background:#203040">
<a href="claunch_Exes/TapirGame.sh" style="position:absolute; left:10px; top:10px;
   width:370px; height:340px; background:#f0a020; font-size:40px">Play Tapir Tumble</a>
<a href="command_EXIT" style="position:absolute; left:410px; top:10px;
   width:370px; height:340px; background:#2080f0; font-size:40px">Say goodbye</a>
</body></html>
EOF

# Shows the Saffron Tapir page: the menu button, then its first row.
show_page='move 678 67
frames 2
press
frames 40
move 600 91
frames 2
press
frames 10
wait 2500'
# Its third row, which asks for a program through a page address.
show_command_row='move 678 67
frames 2
press
frames 40
move 600 109
frames 2
press
frames 10
wait 1500'

wait_for_file() { # FILE SECONDS
    for _ in $(seq $(($2 * 10))); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    fail "$1 did not appear within $2 s"
}

click_client() { # X Y: a real click at client coordinates of the main window
    local window
    window=$(xdotool search --onlyvisible --name "Quendra CDROM" | head -n 1)
    [ -n "$window" ] || fail "no window named Quendra CDROM"
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# A web address whose command word stands where the disc's own links carry
# theirs: right after the current directory text's length plus six.
n=$((${#DISC} + 1))
remote="http://e.invalid/$(printf 'p%.0s' $(seq $((n + 6 - 18))))/command_exit"
[ "${remote:n+6:8}" = "command_" ] || fail "remote address built wrongly: $remote"

# Without a window the script's navigate is the before-navigation event alone;
# the program ends at command_exit, before the state.
cat > headless.txt <<EOF
navigate quendra-disc://disc/engine/claunch_Exes/TapirGame.sh
navigate quendra-disc://disc/engine/claunch_..%2F..%2Fx.sh
navigate $remote
navigate quendra-disc://disc/engine/command_exit
state
EOF
"$QUENDRA" --headless --script headless.txt "$DISC" > headless-out.txt 2> headless-err.txt ||
    fail "the headless run failed: $(cat headless-err.txt)"
printf 'navigate "%s"\nshell "%s"\n' "$DISC/engine\\loading.html" "$DISC/exes/tapirgame.sh" \
    > expected.txt
diff expected.txt headless-out.txt > /dev/null ||
    fail "headless effects differ: $(diff expected.txt headless-out.txt)"
grep -q 'outside the disc' headless-err.txt || fail "a program path leaving the disc was not refused"

# The program's own navigation runs the command instead of loading a page.
printf 'activate\nframes 30\n%s\n' "$show_command_row" > headless-own.txt
"$QUENDRA" --headless --script headless-own.txt "$DISC" > headless-own-out.txt 2>&1 ||
    fail "the headless run failed: $(cat headless-own-out.txt)"
grep -q "^shell \"$DISC/exes/zeppelinpromo.sh\"\$" headless-own-out.txt ||
    fail "the row's command did not run: $(cat headless-own-out.txt)"
[ "$(grep -c '^navigate' headless-own-out.txt)" -eq 1 ] ||
    fail "a command address was loaded as a page: $(grep '^navigate' headless-own-out.txt)"

cat > run1.txt <<EOF
activate
frames 30
wait 1500
state $SCRATCH/start.json
# A link of the start page, followed as the view would follow it.
navigate quendra-disc://disc/engine/claunch_exes/wallpaper.sh
$show_page
state $SCRATCH/shown.json
shot $SCRATCH/shown.png
wait 6000
state $SCRATCH/clicked.json
move 300 110
press
frames 5
state $SCRATCH/hidden.json
navigate $remote
wait 500
state $SCRATCH/last.json
$show_command_row
state $SCRATCH/own.json
EOF

"$QUENDRA" --script run1.txt "$DISC" > out1.txt 2> err1.txt &
pid=$!
wait_for_file shown.json 60
click_client 190 310
for _ in $(seq 50); do
    grep -q 'RUN tapirgame' "$QUENDRA_MARKER_DIR/installed.txt" 2> /dev/null && break
    sleep 0.1
done
status=0
wait $pid || status=$?
[ "$status" -eq 0 ] || fail "the first run ended with $status: $(cat err1.txt)"

expect_json_field start.json WebBrowser1 '{"Left": 800, "Top": 130, "Width": 798, "Height": 368}'
grep -q 'RUN wallpaper' "$QUENDRA_MARKER_DIR/installed.txt" ||
    fail "a claunch_ link of the start page did not start the disc's program"
expect_json_field shown.json WebBrowser1 '{"Left": -3'
grep -q 'RUN tapirgame' "$QUENDRA_MARKER_DIR/installed.txt" ||
    fail "clicking the claunch_ link did not start the disc's program"
expect_json_field clicked.json WebBrowser1 '{"Left": -3'
expect_json_field hidden.json WebBrowser1 '{"Left": 803'
[ -f last.json ] || fail "a web address with a command word ended the program"
[ -f own.json ] || fail "the program ended before its own navigation"
grep -q 'RUN zeppelinpromo' "$QUENDRA_MARKER_DIR/installed.txt" ||
    fail "a Saffron row naming claunch_ did not start the disc's program"
[ "$(grep -c 'RUN' "$QUENDRA_MARKER_DIR/installed.txt")" -eq 3 ] ||
    fail "unexpected programs ran: $(cat "$QUENDRA_MARKER_DIR/installed.txt")"
if grep -E -q 'webengine|Sandboxing|^\[[0-9:/.]+:[A-Z]+:|^js:' err1.txt; then
    fail "WebEngine noise on stderr: $(cat err1.txt)"
fi

# The exit link ends the program at once, with status 0, though the script
# would go on.
cat > run2.txt <<EOF
activate
frames 30
$show_page
state $SCRATCH/shown2.json
wait 30000
state $SCRATCH/late.json
EOF
"$QUENDRA" --script run2.txt "$DISC" > out2.txt 2> err2.txt &
pid=$!
wait_for_file shown2.json 60
click_client 590 310
for _ in $(seq 100); do
    kill -0 $pid 2> /dev/null || break
    sleep 0.1
done
if kill -0 $pid 2> /dev/null; then
    kill $pid
    fail "the command_exit link did not end the program"
fi
status=0
wait $pid || status=$?
[ "$status" -eq 0 ] || fail "command_exit ended the program with $status: $(cat err2.txt)"
[ ! -f late.json ] || fail "the script went on after the program ended"
echo ok
