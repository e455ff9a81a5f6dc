# The menu's texts are drawn hard-edged, as the screens of 1998 showed them,
# unless --smooth-text asks for grey antialiasing: headless and in the real
# window at --scale 1 and 2, the large title and the orange and white lines
# of a chosen title have no pixel between their colour and the dark
# background by default, and many with --smooth-text.
source "$E2E_LIB"
if [ -z "${SMOOTHING_UNDER_XVFB:-}" ]; then
    on_xvfb 1920x1280x24 env SMOOTHING_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
program=""
trap 'status=$?; [ -z "$program" ] || kill $program 2> /dev/null || true
      [ $status -eq 0 ] || echo "text_smoothing: shots are in $SCRATCH" >&2' EXIT
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy

# Brass Leviathan chosen from the Demos menu, its panel open.
script() { # SHOT
    printf 'activate\nframes 90\nmove 400 30\npress\nframes 40\nmove 360 64\npress\nframes 80\nshot %s\n' "$1"
}

# between SHOT SCALE: how many pixels of the title's texts are neither the
# orange or white of the text nor background (whose red stays below 110
# there).
between() {
    python3 - "$(dirname "$E2E_LIB")" "$1" "$2" << 'PY'
import sys
sys.path.insert(0, sys.argv[1])
import shots
picture, scale = shots.rows(sys.argv[2]), int(sys.argv[3])
regions = [(0, 215, 145, 228), (105, 400, 240, 325)]  # large title; support and requirements
text = {(252, 118, 61), (255, 255, 255)}
print(sum(1 for x0, x1, y0, y1 in regions
          for y in range(y0 * scale, y1 * scale) for x in range(x0 * scale, x1 * scale)
          if picture[y][x][0] > 110 and picture[y][x] not in text))
PY
}

check() { # SHOT SCALE SMOOTHED WHERE
    local n
    n=$(between "$1" "$2")
    if [ "$3" = yes ]; then
        [ "$n" -gt 200 ] || fail "$4 with --smooth-text: only $n smoothed pixels"
    else
        [ "$n" -eq 0 ] || fail "$4: $n smoothed pixels in hard-edged text"
    fi
}

script "$SCRATCH/headless.png" > headless.txt
"$QUENDRA" --headless --script headless.txt > out.txt 2> err.txt || fail "headless: $(tail -3 err.txt)"
check headless.png 1 no "headless"
script "$SCRATCH/headless-smooth.png" > headless-smooth.txt
"$QUENDRA" --headless --smooth-text --script headless-smooth.txt > out.txt 2> err.txt ||
    fail "headless --smooth-text: $(tail -3 err.txt)"
check headless-smooth.png 1 yes "headless"

for scale in 1 2; do
    for smooth in no yes; do
        name="window-$scale-$smooth"
        script "$SCRATCH/$name.png" > "$name.txt"
        options=(--scale "$scale")
        [ "$smooth" = no ] || options+=(--smooth-text)
        "$QUENDRA" "${options[@]}" --script "$name.txt" > out.txt 2> err.txt &
        program=$!
        main_window $program err.txt > /dev/null
        wait $program || fail "$name: $(tail -3 err.txt)"
        program=""
        check "$name.png" "$scale" "$smooth" "the window at --scale $scale"
    done
done
echo ok
