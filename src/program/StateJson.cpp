#include "program/StateJson.h"

#include "common/Json.h"
#include "form/MainForm.h"
#include "gfx/ImageList.h"

namespace quendra {

namespace {

void writeSprite(JsonWriter& j, const Sprite& s) {
    j.beginObject()
        .field("x", s.x)
        .field("y", s.y)
        .field("dx", s.dx)
        .field("dy", s.dy)
        .field("image", describeItem(s.image))
        .endObject();
}

template <typename Array> void writeSprites(JsonWriter& j, const char* name, const Array& sprites) {
    j.key(name).beginArray();
    for (const auto& s : sprites)
        writeSprite(j, s);
    j.endArray();
}

// What a banner shows: the frame count of its picture (0 without one), the
// current frame (the one its next tick shows), the frame on screen and
// whether its animation timer runs.
void writeBanner(JsonWriter& j, const char* name, const TGIFImage& control) {
    const GifPicture* picture = control.Picture();
    j.key(name)
        .beginObject()
        .field("frames", picture ? int32_t(picture->frames.size()) : 0)
        .field("frame", control.CurrentFrame())
        .field("shownFrame", control.ShownFrame())
        .field("animating", control.TimerActive())
        .endObject();
}

void writeControls(JsonWriter& j, const TMainForm& form) {
    const MainFormControls& c = form.controls;
    j.key("controls").beginObject();
    j.key("WebBrowser1")
        .beginObject()
        .field("Left", c.WebBrowser1.Left)
        .field("Top", c.WebBrowser1.Top)
        .field("Width", c.WebBrowser1.Width)
        .field("Height", c.WebBrowser1.Height)
        .endObject();
    j.key("curtains").beginObject().field("visible", c.curtains.visible).endObject();
    j.key("menusource")
        .beginObject()
        .field("Left", c.menusource.Left)
        .field("Top", c.menusource.Top)
        .field("Width", c.menusource.Width);
    j.key("rows").beginArray();
    for (const auto& row : c.menusource.rows)
        j.value(row);
    j.endArray().endObject();
    j.key("Panel4").beginObject().field("visible", c.Panel4.visible).endObject();
    writeBanner(j, "adbanner", form.adbanner);
    writeBanner(j, "GIFImage1", form.GIFImage1);
    writeBanner(j, "GIFImage2", form.GIFImage2);
    j.endObject();
}

} // namespace

std::string screenStateJson(const TMainForm& form) {
    const ScreenState& s = form.state;
    JsonWriter j;
    j.beginObject();
    j.field("selectedSlot", s.selectedSlot)
        .field("shownSlot", s.shownSlot)
        .field("panelState", s.panelState)
        .field("labelsHidden", s.labelsHidden)
        .field("textFirst", s.textFirst)
        .field("textLast", s.textLast)
        .field("featureTextPending", s.featureTextPending)
        .field("firstFrame", s.firstFrame)
        .field("activated", s.activated)
        .field("mouseX", s.mouseX)
        .field("mouseY", s.mouseY)
        .field("hoverKey", s.hoverKey)
        .field("hoverTile", s.hoverTile)
        .field("lastHoverTile", s.lastHoverTile)
        .field("hoverBlockLine", s.hoverBlockLine)
        .field("rolloverBlock", s.rolloverBlock)
        .field("unfolding", s.unfolding)
        .field("unfoldBoost", s.unfoldBoost)
        .field("stripSpeed", s.stripSpeed)
        .field("stripOffset", s.stripOffset)
        .field("activeSection", s.activeSection)
        .field("menuLeft", s.menuLeft)
        .field("menuTop", s.menuTop)
        .field("menuWidth", s.menuWidth)
        .field("menuBottom", s.menuBottom)
        .field("menuHeight", s.menuHeight)
        .field("menuHoverItem", s.menuHoverItem)
        .field("navigatePending", s.navigatePending)
        .field("pendingUrl", s.pendingUrl)
        .field("pendingCommand", s.pendingCommand)
        .field("currentBanner", s.currentBanner)
        .field("altStartup", s.altStartup)
        .field("spriteCount", s.spriteCount)
        .field("supportCaption", s.supportCaption)
        .field("requirementsCaption", s.requirementsCaption)
        .field("discTwo", s.discTwo)
        .field("topPanelIndex", s.topPanelIndex)
        .field("infoRestY", s.infoRestY)
        .field("frameColour", s.frameColour);

    j.key("tileStops").beginArray();
    for (int32_t stop : s.tileStops)
        j.value(stop);
    j.endArray();
    writeSprites(j, "panelSprites", s.panelSprites);
    writeSprites(j, "tileSprites", s.tileSprites);
    for (auto [name, sprite] :
         {std::pair{"demoPanel", &s.demoPanel}, std::pair{"bottomPanel", &s.bottomPanel},
          std::pair{"infoPanel", &s.infoPanel}, std::pair{"topPanel", &s.topPanel},
          std::pair{"installButton", &s.installButton}, std::pair{"viewButton", &s.viewButton},
          std::pair{"printButton", &s.printButton}, std::pair{"slideBar", &s.slideBar}}) {
        j.key(name);
        writeSprite(j, *sprite);
    }
    writeControls(j, form);
    j.field("caption", form.Caption());
    writeEditorState(j, form.editor);
    j.endObject();
    return j.str();
}

} // namespace quendra
