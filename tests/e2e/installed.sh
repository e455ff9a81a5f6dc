# What a disc installed is listed: in the real window under Xvfb, INSTALL NOW
# on Pebble Panic of the demo disc's Joliet image runs its real NSIS
# installer through real Wine; once Wine has ended, `quendra installed`
# lists the two programs its shortcuts start (not its readme or
# uninstaller), with the runner, the disc's label and image, and the disc
# there; the records hold the shortcuts' arguments and the uninstaller the
# installer registered. A launch that installs nothing lists nothing.
source "$E2E_LIB"
if [ -z "${INSTALLED_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env INSTALLED_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
command -v wine > /dev/null || fail "wine is missing (scripts/install-deps --wine installs it)"
build=$(dirname "$QUENDRA")
[ -f "$build/demo-disc-joliet.iso" ] || fail "no demo-disc-joliet.iso beside the program (build demo_disc_images)"
# A copy of the image of its own, which the test moves.
image="$SCRATCH/gamevolt.iso"
cp "$build/demo-disc-joliet.iso" "$image"

export XDG_DATA_HOME="$SCRATCH/data"
prefix="$XDG_DATA_HOME/quendra/wine"
export HOME="$SCRATCH/home" XDG_CACHE_HOME="$SCRATCH/cache" QUENDRA_DRIVE_C="$SCRATCH/drive_c"
export WINEDEBUG=-all QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
unset WINEPREFIX
mkdir -p "$HOME"
program=""
stop_all() {
    [ -z "$program" ] || kill "$program" 2> /dev/null || true
}
trap stop_all EXIT

# choose Y: the Demos menu's row at Y, then INSTALL NOW once its panel has
# slid in.
choose() {
    printf 'move 400 30\nframes 2\npress\nframes 40\nmove 360 %s\nframes 2\npress\nframes 80\n' "$1"
    printf 'move 60 268\nframes 2\npress\nframes 10\n'
}
# The rows of Brass Leviathan (a 64-bit probe that installs nothing) and of
# Pebble Panic.
leviathan=64 pebble=136

# run_install ROW FILE: INSTALL NOW on the title at ROW; once FILE shows its
# program has run, `quendra installed` until it has settled the launch, which
# it does once the program's (confined) Wine has ended.
run_install() {
    { echo activate; echo frames 30; choose "$1"; echo wait 240000; } > install.txt
    "$QUENDRA" --script install.txt "$image" > out.txt 2> err.txt &
    program=$!
    for _ in $(seq 2400); do
        [ -e "$2" ] && break
        kill -0 "$program" 2> /dev/null || fail "the program ended early: $(tail -5 err.txt)"
        sleep 0.1
    done
    [ -e "$2" ] || fail "no $2: $(tail -5 err.txt)"
    kill "$program"
    wait "$program" 2> /dev/null || true
    program=""
    pending="$XDG_DATA_HOME/quendra/pending"
    [ -n "$(ls -A "$pending" 2> /dev/null)" ] || fail "INSTALL NOW left no pending install: $(tail -5 err.txt)"
    for _ in $(seq 240); do
        "$QUENDRA" installed > list.txt 2> list.err || fail "installed failed: $(cat list.err)"
        [ -z "$(ls -A "$pending")" ] && return
        sleep 0.5
    done
    fail "the launch was never settled: $(ls "$pending")"
}

run_install $leviathan "$prefix/drive_c/quendra-probe-windows64.txt"
[ ! -s list.txt ] || fail "a probe that installs nothing was listed: $(cat list.txt)"

run_install $pebble "$prefix/drive_c/users/Public/Desktop/Pebble Panic (windowed).lnk"
printf '%s\twine32\tQUENDRA_DEMO\t%s\tpresent\n' "Pebble Panic" "$image" "Pebble Panic (windowed)" "$image" > expected.txt
diff expected.txt list.txt > /dev/null || fail "installed should list the two programs: $(diff expected.txt list.txt)"
records="$XDG_DATA_HOME/quendra/installed"
grep -q -x -F 'arguments=-windowed -level 2' "$records"/Pebble-Panic--windowed-* ||
    fail "the desktop shortcut's arguments are not recorded: $(cat "$records"/*)"
grep -q -x -F 'uninstaller="C:\Program Files (x86)\Pebble Panic\Uninstall.exe"' "$records"/Pebble-Panic-* ||
    fail "the uninstaller is not recorded: $(cat "$records"/*)"
grep -q -x -F 'disc-letter=D' "$records"/Pebble-Panic-* || fail "no drive letter: $(cat "$records"/*)"
"$QUENDRA" installed --json > list.json || fail "installed --json failed"
python3 -c 'import json,sys; l=json.load(open("list.json")); assert [p["name"] for p in l]==["Pebble Panic","Pebble Panic (windowed)"] and all(p["discPresent"] for p in l), l' ||
    fail "installed --json: $(cat list.json)"

# The image moved: its programs are listed with their disc missing.
mv "$image" "$SCRATCH/moved.iso"
"$QUENDRA" installed > list.txt || fail "installed failed after the move"
[ "$(cut -f5 list.txt | sort -u)" = missing ] || fail "the moved disc should be missing: $(cat list.txt)"
