/*
 * Builds the pointer's hit rectangles from the current positions of the section buttons and the
 * three hidden action buttons, in a fixed test order.
 */
#include "input/HotZones.h"

#include "form/MainForm.h"
#include "form/SectionKeys.h"

namespace quendra {

namespace {

HotZone sectionZone(std::string_view key) {
    // The key must name a section button, since the lookup's result is dereferenced; the bottom
    // edge is taken as given, not computed.
    const SectionRect r = sectionRect(*findSectionButton(key));
    return {key, r.left, r.top, r.left + r.width, r.bottom};
}

HotZone buttonZone(std::string_view key, const HiddenButton& button) {
    // Example: Left 10, Top 5, Width 20, Height 8 gives the zone 10..30 by 5..13.
    return {key, button.Left, button.Top, button.Left + button.Width, button.Top + button.Height};
}

} // namespace

std::array<HotZone, 10> hotZones(const TMainForm& form) {
    return {
        sectionZone("utility"),
        sectionZone("demos"),
        sectionZone("support"),
        sectionZone("add-ons"),
        sectionZone("saffron"),
        sectionZone("database"),
        buttonZone(kInstallNowKey, form.installZone),
        buttonZone(kViewReadmeKey, form.viewReadmeZone),
        buttonZone(kPrintReadmeKey, form.printReadmeZone),
        sectionZone("exit"),
    };
}

} // namespace quendra
