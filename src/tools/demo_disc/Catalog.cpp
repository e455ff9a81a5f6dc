#include "tools/demo_disc/Catalog.h"

namespace quendra::demodisc {

namespace {

Catalog makeCatalog() {
    Catalog c;
    c.magazine = "GameVolt";
    c.issue = "Cover CD 37 - July 1998";
    c.publisher = "Brightquill Media";
    c.subscribeUrl = "https://www.example.org/gamevolt/subscribe/";
    c.feature = {"This Month's",
                 "Cover Star!",
                 {"Three missions, two ships and the", "secret Nebula Run stage: only on",
                  "this CD. Press INSTALL NOW to play!"}};
    c.titles = demoTitles();
    c.utilities = {
        {"SquishArc 2.1 zipper", "UTILS\\SQUISH21.EXE"},
        {"VoltView 1.4 viewer", "UTILS\\voltview.sh"},
        {"Pixel Pilot 3 paint", "UTILS\\PIXPILOT\\SETUP.EXE"},
        {"*****************", ""},
        {"NetRover 4 browser", "UTILS\\NETROVER\\SETUP.EXE"},
        {"Disk Genie 98", "UTILS\\DSKGENIE.EXE"},
        {"JoyTest 2.0", "UTILS\\joytest.sh"},
    };
    c.addOns = {
        {"Courier bonus ships", "ADDONS\\courier_ships.sh"},
        {"Kingdom of Ash maps", "ADDONS\\ASHMAPS.EXE"},
        {"Quarry deathmatch maps", "ADDONS\\QUARRYDM.EXE"},
        {"******************", ""},
        {"Rally '98 Welsh stages", "ADDONS\\RALLYWAL.EXE"},
        {"Grimwold level editor", "ADDONS\\GRIMEDIT\\SETUP.EXE"},
    };
    c.support = {
        {"Disc problems? FAQ", "engine\\support\\faq.html"},
        {"Support hotlines", "engine\\support\\hotline.html"},
        {"VoltX 3D drivers", "*XExes/voltx3d.sh"},
        {"GameVolt on the Web", "https://www.example.org/gamevolt/"},
        {"Game of the Month", "showgame"},
    };
    c.saffron = {
        {"Meet Saffron Tapir", "engine\\tapir.html"},
        {"Play Tapir Tumble!", "*XExes/tapirgame.sh"},
        {"Tapir news and gossip", "engine\\news.html"},
        {"Saffron's Fan Club online", "http://www.example.com/tapirclub/"},
        {"Saffron's Postbag", "showgame"},
    };
    c.bannerCommands = {
        "Exes/couriervid.sh",               // Star Courier
        "Exes/thunderbyte.sh",              // Thunderbyte VX 3D card
        "http://www.example.com/wirewave/", // Wirewave Internet
        "Exes/tapirgame.sh",                // Tapir Tumble
        "Exes/gravlock.sh",                 // Gravlock Pro joypad
        "Exes/zeppelinpromo.sh",            // Zeppelin Tycoon
        "Exes/backissues.sh",               // GameVolt back issues
        "Exes/leviathanvid.sh",             // Brass Leviathan
        "Exes/voltshop.sh",                 // The VoltShop
    };
    c.extraPrograms = {
        {"Exes/couriervid.sh", "Star Courier trailer", "RUN couriervid"},
        {"Exes/thunderbyte.sh", "Thunderbyte VX 3D card brochure", "RUN thunderbyte"},
        {"Exes/tapirgame.sh", "Tapir Tumble, Saffron's own game", "RUN tapirgame"},
        {"Exes/gravlock.sh", "Gravlock Pro joypad brochure", "RUN gravlock"},
        {"Exes/zeppelinpromo.sh", "Zeppelin Tycoon slide show", "RUN zeppelinpromo"},
        {"Exes/backissues.sh", "GameVolt back issues order form", "RUN backissues"},
        {"Exes/leviathanvid.sh", "Brass Leviathan trailer", "RUN leviathanvid"},
        {"Exes/voltshop.sh", "The VoltShop catalogue", "RUN voltshop"},
        {"Exes/voltx3d.sh", "VoltX 3D driver installer", "RUN voltx3d"},
        {"Exes/wallpaper.sh", "Saffron Tapir desktop wallpaper", "RUN wallpaper"},
        {"Databases/Databases.exe", "GameVolt cheats and reviews database", "RUN database"},
    };
    return c;
}

} // namespace

const Catalog& demoCatalog() {
    static const Catalog catalog = makeCatalog();
    return catalog;
}

} // namespace quendra::demodisc
