# A disc page in the real WebEngine view under Xvfb may read the disc's own
# files and nothing else of the machine. Its script tries to read a file
# outside the disc four ways (an absolute file URL, /etc/passwd, a ".." path,
# a symbolic link of the disc that points out of it, and a frame) and follows
# command_exit if any of them gives anything: the program must live on. Then
# it reads a text file and shows a picture of the disc, and only when both
# worked does it start a program of the disc, which notes its environment:
# so the page provably ran and could read the disc. That program must not
# inherit what quendra set in its environment for itself. The same again from
# a Joliet image of the disc, whose pages come through the same address form.
source "$E2E_LIB"
if [ -z "${PAGE_FILES_UNDER_XVFB:-}" ]; then
    on_xvfb 1024x768x24 env PAGE_FILES_UNDER_XVFB=1 bash "$0" "$@"
    exit
fi
fresh_scratch
cd "$SCRATCH"

demo="$(dirname "$QUENDRA")/demo-disc"
[ -f "$demo/engine/data/discdata.qdx" ] || fail "no demo disc at $demo (build the demo_disc target)"
cp -r "$demo" disc
DISC="$SCRATCH/disc"
# A disc's programs run confined: C: is the one folder of the user's they write to.
export QUENDRA_MARKER_DIR="$QUENDRA_DRIVE_C/markers"
mkdir -p "$QUENDRA_MARKER_DIR" outside
export QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy
# quendra decides these for itself; what it sets must stay its own.
unset QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS

echo "SECRET of the user" > outside/secret.txt
ln -s ../../outside/secret.txt "$DISC/engine/escape.txt"
cat > "$DISC/Exes/envdump.sh" <<'EOF'
#!/bin/sh
env > "$QUENDRA_MARKER_DIR/env.tmp"
mv "$QUENDRA_MARKER_DIR/env.tmp" "$QUENDRA_MARKER_DIR/env.txt"
EOF
chmod +x "$DISC/Exes/envdump.sh"

# The Saffron Tapir menu's first row shows engine/tapir.html.
sed "s|@OUTSIDE@|file://$SCRATCH/outside/secret.txt|" > "$DISC/engine/tapir.html" <<'EOF'
<html><body style="margin:0; background:#203040; color:white">
<img id="pic" src="images/banners/banner1.gif">
<iframe id="frame" src="file:///etc/passwd" width="60" height="40"></iframe>
<script>
function read(url) {
    return new Promise(function (done) {
        var request = new XMLHttpRequest();
        request.onload = function () { done(request.responseText || ""); };
        request.onerror = function () { done(""); };
        try { request.open("GET", url); request.send(); } catch (e) { done(""); }
    });
}
function frameText() {
    try {
        var page = document.getElementById("frame").contentDocument;
        return page && page.body ? page.body.textContent : "";
    } catch (e) { return ""; }
}
window.onload = function () {
    Promise.all([read("file:///etc/passwd"), read("@OUTSIDE@"),
                 read("../../outside/secret.txt"), read("escape.txt")]).then(function (texts) {
        texts.push(frameText());
        if (texts.some(function (text) { return text.length > 0; })) {
            location.href = "command_exit";
            return;
        }
        read("data/discdata.qdx").then(function (own) {
            var pictureShown = document.getElementById("pic").naturalWidth > 0;
            if (own.indexOf("*Spritecount") >= 0 && pictureShown)
                location.href = "claunch_Exes/envdump.sh";
        });
    });
};
</script>
</body></html>
EOF

cat > run.txt <<EOF
activate
frames 30
move 678 67
frames 2
press
frames 40
move 600 91
frames 2
press
frames 10
wait 8000
state $SCRATCH/after.json
EOF
# run_page DISC LABEL: the program on DISC (a folder or an image) runs the
# page; the page must read nothing outside the disc and everything of it.
run_page() {
    rm -f after.json "$QUENDRA_MARKER_DIR/env.txt"
    "$QUENDRA" --script run.txt "$1" > "out-$2.txt" 2> "err-$2.txt" &
    pid=$!
    status=0
    wait $pid || status=$?
    [ "$status" -eq 0 ] || fail "$2: the run ended with $status: $(cat "err-$2.txt")"
    [ -f after.json ] || fail "$2: the page read a file outside the disc and followed command_exit"
    expect_json_field after.json WebBrowser1 '{"Left": -3'
    for _ in $(seq 100); do
        [ -f "$QUENDRA_MARKER_DIR/env.txt" ] && break
        sleep 0.1
    done
    [ -f "$QUENDRA_MARKER_DIR/env.txt" ] ||
        fail "$2: the page could not read the disc's own text file and picture: $(cat "err-$2.txt")"
    grep -q "^QUENDRA_MARKER_DIR=$QUENDRA_MARKER_DIR\$" "$QUENDRA_MARKER_DIR/env.txt" ||
        fail "$2: the started program lost the user's environment"
    if grep -q '^QTWEBENGINE_' "$QUENDRA_MARKER_DIR/env.txt"; then
        fail "$2: quendra's own settings reached the started program: $(grep '^QTWEBENGINE_' "$QUENDRA_MARKER_DIR/env.txt")"
    fi
}

run_page "$DISC" folder
grep -q "escape.txt, which lies outside the disc; refused" err-folder.txt ||
    fail "no refusal on stderr: $(cat err-folder.txt)"

# The same page from a Joliet image of the disc, whose program is started
# from the launch cache. An image holds no link out of itself.
rm "$DISC/engine/escape.txt"
xorriso -abort_on FAILURE -as mkisofs -quiet -J -V PAGEFILES -o disc.iso "$DISC" 2> xorriso.txt ||
    fail "xorriso could not write the image: $(cat xorriso.txt)"
export XDG_CACHE_HOME="$SCRATCH/cache"
run_page "$SCRATCH/disc.iso" image
ls "$XDG_CACHE_HOME"/quendra/PAGEFILES-*/*/files/Exes/envdump.sh > /dev/null ||
    fail "the image's program was not started from the launch cache"
echo ok
