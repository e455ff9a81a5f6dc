#pragma once

#include "form/SectionKeys.h"
#include "formats/Color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace quendra {

class TPictureCollectionItem;
class TDrawSurface;

// One placed picture on the back buffer.
struct Sprite {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    TPictureCollectionItem* image = nullptr;

    // The slide of the title panels: a vertical step only.
    void Move(int32_t step) {
        dy = step;
        dx = 0;
        x += dx;
        y += dy;
    }
};

inline constexpr int kPanelSlots = 26;
inline constexpr int kTileSlots = 25;
inline constexpr int kTileStops = 32;
// The most slots the tables above can hold.
inline constexpr int kMaxSpriteCount = 25;

// The record through which start-up, the frame loop and the input handlers of
// the main screen talk to each other. Field names are the screen's own.
struct ScreenState {
    // Pictures and places.
    std::array<Sprite, kPanelSlots> panelSprites{};
    std::array<Sprite, kTileSlots> tileSprites{};
    std::array<int32_t, kTileStops> tileStops{};
    Sprite demoPanel, bottomPanel, infoPanel, topPanel;
    Sprite installButton, viewButton, printButton;
    Sprite slideBar;
    std::shared_ptr<TDrawSurface> background;
    TColor frameColour = 0;

    // Read once from the disc data at start-up.
    int32_t spriteCount = 0;
    std::string supportCaption;
    std::string requirementsCaption;
    bool discTwo = false;
    int32_t topPanelIndex = 0;
    int32_t infoRestY = 0;

    // Selection and panels.
    int32_t selectedSlot = 0;
    int32_t shownSlot = 0;
    int32_t panelState = 0;
    bool labelsHidden = true;
    int32_t textFirst = 0;
    int32_t textLast = 0;
    bool featureTextPending = true;
    bool firstFrame = true;
    bool activated = false;

    // Pointer and strip.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::string hoverKey;
    int32_t hoverTile = 0;
    int32_t lastHoverTile = -1;
    int32_t hoverBlockLine = 0;
    // The block whose texts the rollover box showed last: the rising box goes
    // on showing them once lastHoverTile no longer names a tile.
    int32_t rolloverBlock = -1;
    bool unfolding = true;
    int32_t unfoldBoost = 0;
    int32_t stripSpeed = 0;
    int32_t stripOffset = 0;

    // Section menus.
    std::string activeSection{kNoZone};
    int32_t menuLeft = 0;
    int32_t menuTop = 0;
    int32_t menuWidth = 0;
    int32_t menuBottom = 0;
    int32_t menuHeight = 0;
    int32_t menuHoverItem = 0;

    // Pending actions and keys.
    bool navigatePending = false;
    std::string pendingUrl;
    std::string pendingCommand;
    int32_t currentBanner = 1;
    bool altStartup = false;
};

// The first values, set the way the main screen's creation handler sets them.
void FormCreate(ScreenState& state);

} // namespace quendra
