#include "form/FormFonts.h"
#include "form/MainForm.h"
#include "form/SectionKeys.h"
#include "input/HotZones.h"
#include "input/MouseHandlers.h"

namespace quendra {

namespace {

struct ActionButton {
    std::string_view key;
    Sprite ScreenState::*sprite;
    std::string_view highlighted, normal;
};

constexpr ActionButton kActionButtons[] = {
    {kInstallNowKey, &ScreenState::installButton, "installnow", "installnowB"},
    {kViewReadmeKey, &ScreenState::viewButton, "viewreadme", "viewreadmeB"},
    {kPrintReadmeKey, &ScreenState::printButton, "printreadme", "printreadmeB"},
};

const ActionButton* actionButton(std::string_view key) {
    for (const ActionButton& button : kActionButtons)
        if (button.key == key)
            return &button;
    return nullptr;
}

// The row of the open menu under the pointer, or -1. The rows are 9 pixels
// apart but the box is measured at 9 1/3 pixels a row, so a thin band below
// the last row gives the row one past it.
int32_t menuRowAt(const MainFormControls::MenuRows& menu, int32_t X, int32_t Y) {
    const TFont font = menusourceFont();
    const double height = double(menu.rows.size()) * menuLineExact(font);
    const bool over = menu.Left <= X && int64_t(X) <= int64_t(menu.Left) + menu.Width &&
                      Y >= menu.Top && double(Y) <= double(menu.Top) + height;
    return over ? int32_t((int64_t(Y) - menu.Top) / -font.Height) : -1;
}

} // namespace

void DxDrawMouseMove(TMainForm& form, int32_t X, int32_t Y) {
    ScreenState& s = form.state;
    s.menuHoverItem = menuRowAt(form.controls.menusource, X, Y);
    s.hoverKey = kNoZone;
    for (const HotZone& zone : hotZones(form)) {
        const bool inside = zone.contains(X, Y);
        if (inside)
            s.hoverKey = zone.key;
        if (const ActionButton* button = actionButton(zone.key)) {
            const std::string_view picture = inside ? button->highlighted : button->normal;
            (s.*button->sprite).image = &form.panels.ItemAt(form.panels.FindIndex(picture));
        }
    }
    s.mouseX = X;
    s.mouseY = Y;
}

} // namespace quendra
