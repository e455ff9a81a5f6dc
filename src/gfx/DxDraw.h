#pragma once

#include "common/ScreenGeometry.h"
#include "gfx/PaletteTable.h"
#include "gfx/Surface.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quendra {

class ScreenOutput;
class TDXImageList;

// The screen's options, in their bit order (bit 0 first).
enum class TDXDrawOption : uint8_t {
    doFullScreen,
    doNoWindowChange,
    doAllowReboot,
    doWaitVBlank,
    doAllowPalette256,
    doSystemMemory,
    doStretch,
    doCenter,
    doFlip,
    do3D,
    doRetainedMode,
    doHardware,
    doSelectDriver,
    doZBuffer,
};

// A set of screen options, option n held in bit n.
class TDXDrawOptions {
  public:
    constexpr TDXDrawOptions() = default;
    constexpr TDXDrawOptions(std::initializer_list<TDXDrawOption> options) {
        for (TDXDrawOption option : options) {
            bits_ |= bit(option);
        }
    }
    constexpr bool contains(TDXDrawOption option) const { return (bits_ & bit(option)) != 0; }
    constexpr uint32_t bits() const { return bits_; }
    friend constexpr bool operator==(TDXDrawOptions, TDXDrawOptions) = default;

  private:
    static constexpr uint32_t bit(TDXDrawOption option) { return 1u << unsigned(option); }
    uint32_t bits_ = 0;
};

// The full-screen display mode the screen would ask for; it always runs in
// its window, so this is only carried.
struct TDXDrawDisplay {
    int32_t Width = 800;
    int32_t Height = 600;
    int32_t BitCount = 16;
    bool FixedBitCount = true;
    bool FixedRatio = true;
    bool FixedSize = false;
};

// The screen component of the main form: the back buffer every frame is drawn
// into, presented 1:1 into the window, and the image lists that draw for it.
class TDXDraw {
  public:
    TDXDraw();
    // Tears the screen down if it is initialised and lets go of its image lists.
    ~TDXDraw();
    TDXDraw(const TDXDraw&) = delete;
    TDXDraw& operator=(const TDXDraw&) = delete;

    int32_t Left() const { return 0; }
    int32_t Top() const { return 0; }
    int32_t Width() const { return kScreenWidth; }
    int32_t Height() const { return kScreenHeight; }
    int32_t SurfaceWidth() const { return surfaceWidth_; }
    int32_t SurfaceHeight() const { return surfaceHeight_; }
    void setSurfaceSize(int32_t width, int32_t height);
    const TDXDrawDisplay& Display() const { return display_; }
    TDXDrawOptions Options() const { return kOptions; }

    // Empty until the screen is initialised; its contents persist between frames.
    TDrawSurface& BackBuffer() { return backBuffer_; }
    const TDrawSurface& BackBuffer() const { return backBuffer_; }

    // Used only on a 256-colour display.
    PaletteTable& currentPalette() { return currentPalette_; }
    PaletteTable& defaultPalette() { return defaultPalette_; }

    std::function<void()> OnInitialize;
    std::function<void()> OnFinalize;

    const std::vector<TDXImageList*>& imageLists() const { return imageLists_; }

    bool Initialized() const { return initialized_; }
    // Sets the screen up when its window is first shown: the back buffer, the
    // connected lists' items marked ready, OnInitialize, then every item
    // prepared. Does nothing when already initialised.
    void Initialize();
    // Releases the lists' surfaces, fires OnFinalize and frees the back buffer.
    void Finalize();

    bool IsReadyToDraw() const;
    // Hands the back buffer to the output when the screen is ready to draw.
    void Present();
    void setOutput(ScreenOutput* output) { output_ = output; }

    // A new empty surface in the screen's pixel format, owned by the caller.
    std::unique_ptr<TDrawSurface> CreateSurface() const;

  private:
    friend class TDXImageList;
    void connect(TDXImageList& list);
    void disconnect(TDXImageList& list);
    void tearDown();

    static constexpr TDXDrawOptions kOptions = {
        TDXDrawOption::doAllowReboot, TDXDrawOption::doWaitVBlank, TDXDrawOption::doAllowPalette256,
        TDXDrawOption::doSystemMemory};

    int32_t surfaceWidth_ = 1598;
    int32_t surfaceHeight_ = kScreenHeight;
    TDXDrawDisplay display_;
    TDrawSurface backBuffer_;
    PaletteTable currentPalette_{};
    PaletteTable defaultPalette_{};
    std::vector<TDXImageList*> imageLists_;
    ScreenOutput* output_ = nullptr;
    bool initialized_ = false;
    bool finalizing_ = false;
};

} // namespace quendra
