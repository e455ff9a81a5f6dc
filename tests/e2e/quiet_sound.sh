# On a machine without sound the real window says so in one line of its own,
# "quendra: no sound: ...", and nothing else reaches stderr: the sound
# libraries' own reports (ALSA's "ALSA lib ..." lines) are kept quiet. ALSA
# is made to fail with a device name that exists nowhere, so the run is the
# same with or without a sound card.
source "$E2E_LIB"
if [ -z "${QUIET_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env QUIET_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"
export QT_QUICK_BACKEND=software

printf 'activate\nframes 5\n' > script.txt
for driver in alsa no-such-driver; do
    SDL_AUDIODRIVER=$driver AUDIODEV=quendra-no-such-device \
        "$QUENDRA" --script script.txt > out.txt 2> err.txt ||
        fail "$driver: the program failed: $(tail -3 err.txt)"
    [ "$(wc -l < err.txt)" -eq 1 ] && grep -q '^quendra: no sound: .' err.txt ||
        fail "$driver: stderr should be one line saying there is no sound, not:
$(cat err.txt)"
done
echo ok
