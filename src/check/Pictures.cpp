// The background, the five image lists and the banner GIFs, read as
// start-up reads them.
#include "check/CheckedDisc.h"
#include "common/DiscFiles.h"
#include "common/Error.h"
#include "common/Text.h"
#include "form/BitmapFile.h"
#include "formats/Gif.h"
#include "formats/Picture.h"

#include <algorithm>
#include <optional>

namespace quendra {

namespace {

// These are the names the panel list must hold. Each is matched with sameText, and each missing
// one gets its own finding.
constexpr const char* kPanelNames[] = {"slidething", "installnowB", "printreadmeB", "viewreadmeB",
                                       "installnow", "viewreadme",  "printreadme",  "PANEL_DEM",
                                       "PANEL_INFO", "PANEL_TOP2",  "PANEL_BOT2"};

// A background that loads but holds no picture gets its own finding. An Error thrown while loading
// is reported with readFailure's text, under the name the report gives the file.
void checkBackground(CheckedDisc& disc) {
    const std::string file = "engine\\images\\mainbg.bmp";
    try {
        const Picture background = LoadBitmapFile(disc.files, file);
        // The pixels are taken only for any Error this may throw, which the catch below reports
        // like a failed load.
        if (background.empty())
            disc.inFile(reportName(disc.files, file), "holds no picture");
        else
            background.pixels();
    } catch (const Error& e) {
        disc.inFile(reportName(disc.files, file), readFailure(disc.files, file, e));
    }
}

// The items of a list file, or nothing when it does not read (the finding
// then carries the program's error text).
std::optional<std::vector<PictureItemData>> readList(CheckedDisc& disc, const std::string& file) {
    std::vector<PictureItemData> items;
    try {
        // An empty list still counts as read and is handed on. Only a thrown Error gives nothing,
        // so callers skip their name and count checks for a list that has already been reported.
        readPictureCollection(disc.files.readFile(file), items);
    } catch (const Error& e) {
        disc.inFile(reportName(disc.files, file), readFailure(disc.files, file, e));
        return std::nullopt;
    }
    return items;
}

void needNames(CheckedDisc& disc, const std::string& file,
               const std::vector<PictureItemData>& items, const std::vector<std::string>& names) {
    // Names are checked one at a time, so two missing names make two findings on the same file.
    for (const std::string& name : names) {
        const bool found =
            std::any_of(items.begin(), items.end(),
                        [&](const PictureItemData& item) { return sameText(item.name, name); });
        if (!found)
            disc.inFile(reportName(disc.files, file), "no picture named " + inQuotes(name));
    }
}

// Start-up takes one picture per slot; the editor takes one more.
void needSliderPictures(CheckedDisc& disc, const std::string& file,
                        const std::vector<PictureItemData>& items) {
    if (!disc.spriteCount)
        return;
    const int32_t count = *disc.spriteCount;
    const int32_t have = int32_t(items.size());
    // With slider count 5 and 5 pictures, only the editor's need of 6 fails, giving "5 pictures,
    // the editor needs 6 (slider count 5)". With 4 pictures both needs fail, which makes two
    // findings.
    const auto need = [&](int32_t needed, const std::string& who) {
        if (have < needed)
            disc.inFile(reportName(disc.files, file), std::to_string(have) + " pictures, " + who +
                                                          " needs " + std::to_string(needed) +
                                                          " (slider count " +
                                                          std::to_string(count) + ")");
    };
    need(count, "the front-end");
    need(count + 1, "the editor");
}

void checkImageLists(CheckedDisc& disc) {
    const std::string panels = "engine\\images\\panels.dxg";
    if (const auto items = readList(disc, panels))
        needNames(disc, panels, *items, {std::begin(kPanelNames), std::end(kPanelNames)});

    // Both slider lists are held to the same two counts, and each is checked on its own.
    for (const std::string slider : {"engine\\images\\slider.dxg", "engine\\images\\slider2.dxg"})
        if (const auto items = readList(disc, slider))
            needSliderPictures(disc, slider, *items);

    const std::string topPanels = "engine\\images\\top_panels.dxg";
    if (const auto items = readList(disc, topPanels)) {
        std::vector<std::string> names = {"panel_top_none"};
        // The blank top panel is required only when presentBelowTop finds "*disctwo" in the disc
        // data.
        if (disc.source.presentBelowTop("*disctwo"))
            names.push_back("panel_top_blank");
        needNames(disc, topPanels, *items, names);
    }

    // The banner list's items go unused here; reading it only reports a list that fails to read.
    readList(disc, "engine\\images\\banners.dxg");
}

// Whether a GIF of the disc decodes; a finding says why not.
void checkGif(CheckedDisc& disc, const std::string& file) {
    try {
        if (!decodeGif(disc.files.readFile(file)))
            disc.inFile(reportName(disc.files, file), "does not decode as a GIF picture");
    } catch (const Error& e) {
        disc.inFile(reportName(disc.files, file), readFailure(disc.files, file, e));
    }
}

void checkBannerGifs(CheckedDisc& disc) {
    bool anyBanner = false;
    // A banner missing from 0 to 8 is not reported by itself. Only when none of the nine exists
    // does the banner folder get a finding.
    for (int n = 0; n <= 8; ++n) {
        const std::string file = "engine\\images\\banners\\banner" + std::to_string(n) + ".gif";
        if (!disc.files.exists(file))
            continue;
        anyBanner = true;
        checkGif(disc, file);
    }
    if (!anyBanner)
        disc.inFile(reportName(disc.files, "engine\\images\\banners"),
                    "none of banner0.gif to banner8.gif is there: the middle banner stays empty");

    const std::string sideBanner = "engine\\images\\banners\\freeissue_adbar.gif";
    // The side banner, unlike the numbered ones, gets a finding whenever it is missing.
    if (disc.files.exists(sideBanner))
        checkGif(disc, sideBanner);
    else
        disc.inFile(reportName(disc.files, sideBanner), "is missing: the side banners stay empty");
}

} // namespace

void checkPictures(CheckedDisc& disc) {
    checkBackground(disc);
    checkImageLists(disc);
    checkBannerGifs(disc);
}

} // namespace quendra
