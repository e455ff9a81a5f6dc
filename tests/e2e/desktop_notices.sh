# What a person sees on the desktop, under Xvfb with a session bus of its
# own: programs of the disc that nothing on this machine can start (a Windows
# program and no Wine, a DOS program and no DOSBox) are named in
# notifications through the freedesktop Notifications interface, with the
# package to install, while the menu goes on; a disc image that cannot be
# opened, started without a terminal, is named in a message box as well as on
# stderr, and the program then ends with status 2.
source "$E2E_LIB"
if [ -z "${DESKTOP_NOTICES_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env DESKTOP_NOTICES_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy

# A session bus with a notification daemon, and a listener on it.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3> bus.pid) ||
    fail "dbus-daemon could not start"
export DBUS_SESSION_BUS_ADDRESS="$bus"
dbus-monitor --session "interface='org.freedesktop.Notifications',member='Notify'" > notices.txt 2>&1 &
monitor=$!
# A real notification daemon on it.
dunst > dunst.log 2>&1 &
daemon=$!
trap 'kill $monitor $daemon $(cat bus.pid) 2>/dev/null || true' EXIT
# Once the listener is a monitor it has lost its own name on the bus.
wait_until 30 "dbus-monitor did not start listening" grep -q 'member=NameLost' notices.txt
daemon_listens() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications 2> /dev/null |
        grep -q true
}
wait_until 30 "the notification daemon did not take its name" daemon_listens

# A copy of the demo disc with a Windows program (the headers of a 64-bit
# one) and a DOS program its start page may link to.
cp -r "$(dirname "$QUENDRA")/demo-disc" disc
python3 -c '
import struct, sys
head = bytearray(0x80)
head[0:2] = b"MZ"
head[0x3c:0x40] = struct.pack("<I", 0x40)
head[0x40:0x46] = b"PE\0\0" + struct.pack("<H", 0x8664)
open(sys.argv[1], "wb").write(head)' disc/Exes/winonly.exe
printf '\270\0\114\315\041' > disc/Exes/dosonly.com
# PATH without wine and dosbox.
mkdir -p bin
for tool in sh env; do ln -s "$(command -v $tool)" bin/$tool; done
cat > run.txt <<EOF
activate
frames 30
wait 2000
navigate quendra-disc://disc/engine/claunch_Exes/winonly.exe
wait 1000
navigate quendra-disc://disc/engine/claunch_Exes/dosonly.com
wait 1500
state $SCRATCH/after.json
EOF
PATH="$SCRATCH/bin" "$QUENDRA" --script run.txt disc > out.txt 2> err.txt ||
    fail "the run failed: $(tail -5 err.txt)"
grep -q -F 'winonly.exe": a 64-bit Windows program, and Wine is not installed: apt-get install wine wine64' err.txt ||
    fail "the failed launch should be named on stderr: $(cat err.txt)"
grep -q -F 'dosonly.com": a DOS program, and DOSBox is not installed: apt-get install dosbox' err.txt ||
    fail "the failed DOS launch should be named on stderr: $(cat err.txt)"
[ -f after.json ] || fail "the menu did not go on after the failed launch"
for _ in $(seq 30); do
    grep -q 'dosonly.com' notices.txt && break
    sleep 0.1
done
grep -q 'member=Notify' notices.txt || fail "no notification was sent: $(cat notices.txt)"
grep -q 'string "Cannot open .*winonly.exe"' notices.txt || fail "the notification should name the file: $(cat notices.txt)"
grep -q 'string "a 64-bit Windows program, and Wine is not installed: apt-get install wine wine64"' notices.txt ||
    fail "the notification should say what to install: $(cat notices.txt)"
grep -q 'string "a DOS program, and DOSBox is not installed: apt-get install dosbox"' notices.txt ||
    fail "the DOS program's notification should say what to install: $(cat notices.txt)"

# No session bus: the window says it in a box that waits for no answer, and
# the menu's banner goes on animating while it shows.
cat > nobus.txt <<EOF
activate
frames 30
wait 2000
navigate quendra-disc://disc/engine/claunch_Exes/winonly.exe
wait 1000
shot n1.png
wait 900
shot n2.png
wait 900
shot n3.png
wait 3000
EOF
env -u DBUS_SESSION_BUS_ADDRESS PATH="$SCRATCH/bin" "$QUENDRA" --script nobus.txt disc > nobus.out 2> nobus.err &
program=$!
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Quendra CDROM$' 2> /dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "without a session bus no box showed the failed launch: $(cat nobus.err)"
import -window root nobus-screen.png 2> /dev/null || true
wait $program || fail "the run without a bus failed: $(tail -5 nobus.err)"
grep -q -F 'winonly.exe": a 64-bit Windows program, and Wine is not installed' nobus.err ||
    fail "the failed launch should be named on stderr without a bus too: $(cat nobus.err)"
region_differs() {
    python3 "$(dirname "$E2E_LIB")/shots.py" differs "$1" "$2" 163 631 505 565
}
region_differs n1.png n2.png || region_differs n2.png n3.png || region_differs n1.png n3.png ||
    fail "the banner stood still while the box showed"

# A bad image started without a terminal: the message also shows in a box.
echo "not a disc at all" > notes.iso
"$QUENDRA" notes.iso > box.out 2> box.err &
program=$!
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Quendra CDROM$' 2> /dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    kill -0 $program 2> /dev/null || break
    sleep 0.1
done
[ -n "$box" ] || fail "no message box came up: $(cat box.err)"
xdotool windowfocus --sync "$box" 2> /dev/null || true
xdotool key Return
status=0
wait $program || status=$?
[ "$status" -eq 2 ] || fail "the refused image should end with status 2, not $status"
grep -q -x 'quendra: notes.iso is not a disc image: it holds no ISO 9660 file system' box.err ||
    fail "the refusal should be on stderr too: $(cat box.err)"
echo ok
