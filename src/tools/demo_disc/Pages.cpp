/*
 * Builds the disc's five HTML pages as strings. Each page function fills in a body, and page()
 * wraps it in the shared head, colours, masthead row with its banner image, and footer. The start
 * page and the hotline page take their lists from the catalog's titles; the other three are fixed
 * text. discPages pairs each page with its path below the disc root. As its last step it converts
 * every finished page to the disc's code page, so catalog text spliced into a page is converted
 * along with the fixed text.
 */
#include "tools/demo_disc/Pages.h"

#include "common/Text.h"

namespace quendra::demodisc {

namespace {

// Pages in the style of 1998: tables, font tags and a dark background, in
// the Windows-1252 code page like the rest of the disc's text.
std::string page(const std::string& title, const std::string& body, const std::string& imageRoot) {
    // imageRoot is put in front of the masthead banner's path so the path resolves from the page's
    // own folder. Pages directly in engine/ pass an empty string and reach images/banners/ beside
    // them. Pages in engine/support/ pass "../" to climb back to engine/ first. The meta tag
    // declares windows-1252, which holds only because discPages converts the finished text
    // afterwards.
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n"
           "<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
           "<title>" +
           title +
           "</title>\n</head>\n"
           "<body bgcolor=\"#140a30\" text=\"#ffffff\" link=\"#ffb040\" vlink=\"#ff8040\" "
           "alink=\"#ffffff\">\n"
           "<font face=\"Arial, Helvetica, sans-serif\">\n"
           "<table width=\"100%\" cellpadding=\"6\" cellspacing=\"0\" border=\"0\">\n"
           "<tr><td bgcolor=\"#26264e\"><font size=\"5\" color=\"#ffc840\"><b><i>GAMEVOLT</i></b>"
           "</font> <font size=\"2\" color=\"#c8dcff\">Cover CD 37 &middot; July 1998</font></td>"
           "<td bgcolor=\"#26264e\" align=\"right\"><img src=\"" +
           imageRoot +
           "images/banners/freeissue_adbar.gif\" width=\"143\" height=\"60\" "
           "alt=\"Free issue: subscribe to GameVolt\"></td></tr>\n"
           "</table>\n" +
           body +
           "<hr noshade size=\"1\" color=\"#404080\">\n"
           "<p><font size=\"1\" color=\"#9090b0\">&copy; 1998 Brightquill Media. GameVolt and "
           "Saffron Tapir are made up for this demo disc; every game, company, address and "
           "telephone number on it is invented.</font></p>\n"
           "</font>\n</body>\n</html>\n";
}

std::string welcomePage(const Catalog& c) {
    // Builds one list item per catalog title, in catalog order, with the game title, genre and
    // developer. An empty catalog leaves an empty list between the ul tags.
    std::string list;
    for (const DemoTitle& t : c.titles)
        list += "<li><b>" + t.gameTitle + "</b> &ndash; " + t.genre + " from " + t.developer +
                "</li>\n";
    // The claunch_exes/ and command_exit links are command words, not files. They work here only
    // because this page is written directly to engine/. The subscribe link takes its target from
    // the catalog, not from fixed text.
    return page("Welcome to GameVolt Cover CD 37",
                "<h1><font color=\"#ffc840\">Welcome aboard!</font></h1>\n"
                "<p>Hello and welcome to the July cover CD. Point at a game in the strip at the "
                "bottom of the screen to read about it, click it to see more, then press "
                "<b>INSTALL NOW</b>. The menus along the top take you to add-ons, utilities, "
                "our support pages and, of course, to Saffron Tapir.</p>\n"
                "<h3><font color=\"#ff9040\">On this month's disc</font></h3>\n<ul>\n" +
                    list +
                    "</ul>\n"
                    "<p>Just arrived? <a href=\"claunch_exes/wallpaper.sh\">Put Saffron on your "
                    "desktop</a> or <a href=\"claunch_exes/tapirgame.sh\">play Tapir Tumble</a> "
                    "straight from this page.</p>\n"
                    "<p>Never miss a disc: <a href=\"" +
                    c.subscribeUrl +
                    "\">subscribe to GameVolt</a> and get 13 issues for the price of 12.</p>\n"
                    "<p>Finished for today? <a href=\"command_exit\">Leave the CD</a>.</p>\n",
                "");
}

// Fixed text with no catalog data. Its side column carries the same claunch_ and command_ links,
// and it links to news.html as a sibling, so it must stay in engine/ as well.
std::string tapirPage() {
    return page("Saffron Tapir",
                "<h1><font color=\"#ffa020\">Saffron Tapir says hello!</font></h1>\n"
                "<table cellpadding=\"8\"><tr><td valign=\"top\">"
                "<p>Saffron is GameVolt's very own tapir. She lives under the editor's desk, "
                "eats the review copies' manuals and has never lost a game of Tapir Tumble.</p>\n"
                "<p>This month she has been busy: a brand new level for her game, a desktop "
                "wallpaper and a whole postbag of your drawings.</p>\n"
                "</td><td valign=\"top\" bgcolor=\"#3a2060\" width=\"200\">"
                "<p><b>Saffron's corner</b></p>\n"
                "<p><a href=\"claunch_exes/tapirgame.sh\">Play Tapir Tumble</a></p>\n"
                "<p><a href=\"claunch_exes/wallpaper.sh\">Install the wallpaper</a></p>\n"
                "<p><a href=\"news.html\">Tapir news and gossip</a></p>\n"
                "<p><a href=\"command_exit\">Say goodbye</a></p>\n"
                "</td></tr></table>\n"
                "<p><i>Fan fact:</i> real tapirs are related to horses and rhinos, and their "
                "babies are striped like water melons. Saffron is related to nobody and is "
                "orange.</p>\n",
                "");
}

// Links back to tapir.html as a sibling and to trailer scripts through claunch_exes/, so this page
// also depends on being written to engine/.
std::string newsPage() {
    return page("GameVolt news",
                "<h1><font color=\"#ffc840\">News from the Volt desk</font></h1>\n"
                "<h3>Star Courier delivers in September</h3>\n"
                "<p>Halfmoon Interactive have confirmed the release of Star Courier for "
                "September. Our exclusive demo is on this disc, and you can "
                "<a href=\"claunch_exes/couriervid.sh\">watch the trailer</a> right now.</p>\n"
                "<h3>Brass Leviathan surfaces</h3>\n"
                "<p>Cogwheel Studios showed us the finished ironclad battles: steam, rivets and "
                "a very large squid. <a href=\"claunch_exes/leviathanvid.sh\">See the movie"
                "</a>.</p>\n"
                "<h3>Saffron goes on tour</h3>\n"
                "<p>Saffron Tapir will be signing paws at the Midlands Games Show on 14 and 15 "
                "August. Bring a cabbage.</p>\n"
                "<p><a href=\"tapir.html\">Back to Saffron's page</a></p>\n",
                "");
}

// Written to engine/support/, so it passes "../" for the banner. Its hotline.html link is relative
// and stays within support/. It carries no command links, since the program looks for those only
// in pages of engine/.
std::string faqPage() {
    return page(
        "CD problems? Read this first",
        "<h1><font color=\"#ffc840\">Frequently asked questions</font></h1>\n"
        "<dl>\n"
        "<dt><b>The menu will not start.</b></dt>\n"
        "<dd>Make sure your screen shows at least 256 colours at 800 x 600, then run "
        "the menu again from the CD's main folder.</dd>\n"
        "<dt><b>A demo will not install.</b></dt>\n"
        "<dd>Most demos need 30 to 90MB of free disk space; check the requirements "
        "beside each title. Clean the CD with a soft cloth, from the middle outwards.</dd>\n"
        "<dt><b>The 3D demos are slow.</b></dt>\n"
        "<dd>Install the drivers that came with your 3D card, or the VoltX 3D drivers "
        "from the Support menu.</dd>\n"
        "<dt><b>My CD is cracked or will not read at all.</b></dt>\n"
        "<dd>Send it to GameVolt Returns, 12 Example Street, Anytown AN1 2XX with a note "
        "of your name and address, and we will send a new one.</dd>\n"
        "</dl>\n"
        "<p>Still stuck? See the <a href=\"hotline.html\">hotline numbers</a> or visit "
        "<a href=\"https://www.example.org/gamevolt/\">GameVolt on the Web</a>.</p>\n",
        "../");
}

std::string hotlinePage(const Catalog& c) {
    // Builds one table row per catalog title, in catalog order, with its game title, developer and
    // tech support text. The header row is written even when the catalog has no titles.
    std::string rows;
    for (const DemoTitle& t : c.titles)
        rows += "<tr><td>" + t.gameTitle + "</td><td>" + t.developer + "</td><td>" + t.techSupport +
                "</td></tr>\n";
    return page("Technical support hotlines",
                "<h1><font color=\"#ffc840\">Who to call</font></h1>\n"
                "<p>Problems with the disc itself: the GameVolt CD hotline, 01632 960555, "
                "weekdays 10am to 4pm. Problems with a game: please contact its publisher.</p>\n"
                "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\" bordercolor=\"#404080\">\n"
                "<tr bgcolor=\"#26264e\"><th>Game</th><th>From</th><th>Support</th></tr>\n" +
                    rows + "</table>\n<p><a href=\"faq.html\">Back to the questions</a></p>\n",
                "../");
}

} // namespace

std::vector<DiscPage> discPages(const Catalog& catalog) {
    // The paths must match the folders that each page's links and banner root assume. A page moved
    // between engine/ and engine/support/ would also need its imageRoot changed.
    std::vector<DiscPage> pages = {
        {"engine/loading.html", welcomePage(catalog)},
        {"engine/tapir.html", tapirPage()},
        {"engine/news.html", newsPage()},
        {"engine/support/faq.html", faqPage()},
        {"engine/support/hotline.html", hotlinePage(catalog)},
    };
    // The conversion runs over the assembled pages, after the catalog strings are in place, so
    // every byte written is in the code page that the meta tag declares.
    for (DiscPage& p : pages)
        p.html = ansiFromUtf8(p.html);
    return pages;
}

} // namespace quendra::demodisc
