// quendra-make-demo-disc OUTDIR: writes Quendra's built-in demo disc.
// quendra-make-demo-disc --preview DISC OUT.png [SLOT]: pictures a disc's menu
// screen roughly as the program shows it with a block open, to judge the artwork.
#include "tools/demo_disc/DemoDisc.h"
#include "tools/demo_disc/Preview.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    const bool preview = (argc == 4 || argc == 5) && std::string(argv[1]) == "--preview";
    if (argc != 2 && !preview) {
        std::fprintf(stderr, "usage: %s OUTDIR\n       %s --preview DISC OUT.png [SLOT]\n", argv[0],
                     argv[0]);
        return 2;
    }
    // Fonts need a GUI application; no display is needed or wanted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    try {
        if (preview)
            quendra::demodisc::writePreview(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 0);
        else
            quendra::demodisc::makeDemoDisc(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
