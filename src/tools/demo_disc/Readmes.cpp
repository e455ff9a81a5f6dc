/*
 * Builds a title's readme as one RTF string. readmeRtf writes a fixed header with font and colour
 * tables, then appends the title lines, story, controls, requirements, installing and support
 * blocks in that order, each as a \pard paragraph. Every piece of title or catalog text passes
 * through rtfText on its way in, so callers hand over plain UTF-8. The heading and paragraph
 * helpers only append to the string they are given.
 */
#include "tools/demo_disc/Readmes.h"

#include "tools/demo_disc/Ansi.h"

#include <cstdio>

namespace quendra::demodisc {

namespace {

// Text as RTF: control characters escaped, straight apostrophes turned into
// typographic ones (as a word processor of the time did), Latin-1 letters as
// \'xx and everything else as \uN? with "?" for readers without Unicode.
std::string rtfText(const std::string& utf8) {
    std::string out;
    for (char32_t cp : codePoints(utf8)) {
        if (cp == '\'')
            cp = U'\u2019';
        if (cp == '\\' || cp == '{' || cp == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp >= 0xA0 && cp <= 0xFF) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(cp));
            out += hex;
        } else {
            int value = cp > 0x7FFF ? static_cast<int>(cp) - 0x10000 : static_cast<int>(cp);
            out += "\\u" + std::to_string(value) + "?";
        }
    }
    return out;
}

void heading(std::string& rtf, const std::string& text) {
    // \fs24 is 12 point, since sizes are in half-points, and \cf2 is the second colour table
    // entry. The trailing \b0\cf0\fs20 put the body style back so the next paragraph need not
    // reset it.
    rtf += "\\pard\\sb200\\sa60\\cf2\\b\\fs24 " + rtfText(text) + "\\b0\\cf0\\fs20\\par\n";
}

void paragraph(std::string& rtf, const std::string& text) {
    rtf += "\\pard\\sa100 " + rtfText(text) + "\\par\n";
}

} // namespace

std::string readmeRtf(const DemoTitle& title, const Catalog& catalog) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
        "{\\f2\\fmodern\\fcharset0 Courier New;}}\n"
        "{\\colortbl ;\\red200\\green40\\blue20;\\red20\\green50\\blue140;"
        "\\red100\\green100\\blue110;}\n"
        "\\viewkind4\\uc1\\f0\\fs20\n";
    rtf += "\\pard\\qc\\cf1\\b\\fs40 " + rtfText(title.gameTitle) + "\\b0\\fs20\\cf0\\par\n";
    // An exePath of "no" marks a demo with nothing to run. The same test later picks the wording
    // under Installing.
    rtf += "\\pard\\qc\\i " +
           rtfText((title.exePath == "no" ? "Rolling demo" : "Playable demo") +
                   std::string(" \u2014 ") + catalog.magazine + " " + catalog.issue) +
           "\\i0\\par\n";
    rtf += "\\pard\\qc\\cf3\\fs16 " + rtfText(title.developer + " \u2022 " + title.genre) +
           "\\cf0\\fs20\\par\n";

    heading(rtf, "About the game");
    for (const std::string& text : title.readmeStory)
        paragraph(rtf, text);

    if (!title.readmeKeys.empty()) {
        heading(rtf, "Controls");
        for (const auto& [key, action] : title.readmeKeys)
            rtf += "\\pard\\tx2400\\f2\\b " + rtfText(key) + "\\b0\\f0\\tab " + rtfText(action) +
                   "\\par\n";
    }

    heading(rtf, "System requirements");
    for (const std::string& req : title.sysReq)
        rtf += "\\pard\\fi-200\\li400\\'95\\tab " + rtfText(req) + "\\par\n";

    heading(rtf, "Installing");
    if (title.exePath == "no") {
        paragraph(rtf, "This demo runs straight from the CD: there is nothing to install. "
                       "Choose it in the title strip and sit back.");
    } else {
        // exePath also goes through rtfText here, so any backslashes in it are doubled.
        paragraph(rtf, "Click INSTALL NOW on the " + catalog.magazine + " menu, or run " +
                           title.exePath +
                           " from the CD. The installer asks where to put the demo and adds it "
                           "to your Start menu. To remove it, use Add/Remove Programs in the "
                           "Control Panel.");
    }

    heading(rtf, "Technical support");
    paragraph(rtf, "Problems with this demo? Contact " + title.developer + ": " +
                       title.techSupport + ". " + catalog.magazine +
                       " cannot answer questions about the games themselves, but our CD "
                       "hotline is happy to help if the disc itself will not run.");

    rtf += "\\pard\\sb200\\cf3\\fs16\\i " +
           rtfText("\u00a9 1998 " + title.developer +
                   ". All rights reserved. This demo is "
                   "supplied on the " +
                   catalog.magazine +
                   " cover CD by permission; it may "
                   "not be sold or copied for sale.") +
           "\\i0\\cf0\\fs20\\par\n}\n";
    return rtf;
}

} // namespace quendra::demodisc
