# Every key pressed on the real window under Xvfb shows the "s" box and adds
# a "*" to the caption, keys without a Windows virtual-key code of their own
# too: letters of other layouts, a dead key, a media key, the Super key. Tab
# reaches the key handler as well instead of moving the keyboard focus.
source "$E2E_LIB"
if [ -z "${KEYS_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env KEYS_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
program=""
trap '[ -z "$program" ] || kill $program 2> /dev/null || true' EXIT

"$QUENDRA" > out.txt 2> err.txt &
program=$!
window=$(main_window $program err.txt)

# The box: a visible window of the program's title other than the main one.
box_for() { # KEY
    local box
    for _ in $(seq 50); do
        box=$(xdotool search --onlyvisible --name '^Quendra CDROM$' | grep -v -x "$window" | head -n 1 || true)
        [ -n "$box" ] && echo "$box" && return 0
        sleep 0.1
    done
    fail "$1 showed no box: $(tail -3 err.txt)"
}

stars=""
for key in a adiaeresis ssharp dead_circumflex XF86AudioMute Super_L Tab; do
    xdotool windowfocus --sync "$window"
    xdotool key "$key"
    box=$(box_for "$key")
    xdotool windowfocus --sync "$box"
    xdotool key Return
    stars="$stars*"
    for _ in $(seq 50); do
        [ "$(xdotool getwindowname "$window")" = "Quendra CDROM$stars" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowname "$window")" = "Quendra CDROM$stars" ] ||
        fail "after $key the caption is $(xdotool getwindowname "$window"), not Quendra CDROM$stars"
done
echo ok
