# The confinement's end-to-end test (confinement.sh) with Quendra running as
# an ordinary user, as bubblewrap behaves differently for one: when the test
# runs as root, Quendra runs as nobody (uid 65534); otherwise as the caller.
if [ "$(id -u)" = 0 ]; then
    export RUN_AS=65534
fi
exec bash "$(dirname "$E2E_LIB")/confinement.sh" "$@"
