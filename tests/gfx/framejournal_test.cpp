#include "gfx/Canvas.h"
#include "gfx/FrameJournal.h"
#include "gfx/ShownPicture.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quendra;

namespace {

// One frame of the journal test: the drawings' descriptions (a trailing '!'
// marks one that is not repeatable), whether the pixels are as the previous
// frame left them, and which drawings must have run when it ends.
struct JournalFrame {
    std::vector<std::string> drawings;
    bool pixelsAsLeft;
    std::string ran;
};

std::string runFrame(FrameJournal& journal, const JournalFrame& frame) {
    std::string ran;
    journal.begin(frame.pixelsAsLeft);
    for (const std::string& d : frame.drawings) {
        const bool repeatable = d.back() != '!';
        journal.draw(
            d, [&ran, d] { ran += d.front(); }, repeatable);
    }
    journal.end();
    return ran;
}

TEST(FrameJournal, RunsAFrameUnlessItRepeatsThePreviousOverWhatItLeft) {
    const std::vector<JournalFrame> frames = {
        {{"a", "b", "c"}, true, "abc"},  // nothing known before the first
        {{"a", "b", "c"}, true, ""},     // the same again: nothing to do
        {{"a", "b", "c"}, true, ""},     //
        {{"a", "x", "c"}, true, "axc"},  // departs in the middle: all run, in order
        {{"a", "x", "c"}, true, ""},     //
        {{"a", "x"}, true, "ax"},        // a shorter list
        {{"a", "x", "d"}, true, "axd"},  // a longer one
        {{"a", "x", "d"}, false, "axd"}, // pixels changed between frames
        {{"a", "x", "d"}, true, ""},     //
        {{"a", "g!", "d"}, true, "agd"}, // blending runs every time
        {{"a", "g!", "d"}, true, "agd"}, //
        {{"a", "x", "d"}, true, "axd"},  // after a blending frame, nothing is known
        {{"a", "x", "d"}, true, ""},     //
        {{}, true, ""},                  // an empty frame
        {{}, true, ""},                  //
    };
    FrameJournal journal;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(runFrame(journal, frames[i]), frames[i].ran);
    }
}

TEST(FrameJournal, AnAbandonedFrameRunsWhatWaitsAndIsNotComparedWith) {
    FrameJournal journal;
    runFrame(journal, {{"a", "b"}, true, ""});
    std::string ran;
    journal.begin(true);
    journal.draw(
        "a", [&ran] { ran += 'a'; }, true);
    EXPECT_EQ(ran, "");
    journal.abandon();
    EXPECT_EQ(ran, "a");
    EXPECT_FALSE(journal.recording());
    EXPECT_EQ(runFrame(journal, {{"a", "b"}, true, ""}), "ab");
}

// Frames drawn into a journalled surface must leave exactly the pixels the
// same frames leave on a surface drawn directly, whatever the frames repeat.
class FrameScene {
  public:
    FrameScene() {
        for (TDrawSurface* s : {&journalled_, &direct_})
            s->setSize(kWidth, kHeight);
        // A picture with key-coloured holes and one of plain colour.
        sprite_.setSize(6, 5);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 6; ++x)
                sprite_.setPixel(x, y, (x + y) % 3 == 0 ? 0x000000 : Pixel(0x102030 * (x + 1)));
        plain_.setSize(4, 4);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                plain_.setPixel(x, y, 0x405060);
    }

    enum class Step {
        SpriteKeyed,
        SpriteMoved,
        PlainOpaque,
        Glow,
        CopyWithin,
        HardText,
        SmoothText,
        Outline,
        Box,
    };

    void frame(const std::vector<Step>& steps) {
        journalled_.beginFrame();
        for (Step step : steps)
            draw(journalled_, step);
        journalled_.endFrame();
        for (Step step : steps)
            draw(direct_, step);
        direct_.ReleaseCanvas();
    }

    void scribbleOnScreens(int32_t x, int32_t y, Pixel p) {
        journalled_.setPixel(x, y, p);
        direct_.setPixel(x, y, p);
    }
    TDrawSurface& sprite() { return sprite_; }
    const TDrawSurface& journalled() const { return journalled_; }

    void expectSamePixels() const {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(journalled_.pixel(x, y), direct_.pixel(x, y)) << "at " << x << "," << y;
    }

  private:
    static constexpr int32_t kWidth = 40, kHeight = 24;

    void draw(TDrawSurface& screen, Step step) {
        TCanvas& c = screen.Canvas();
        switch (step) {
        case Step::SpriteKeyed:
            DrawRect(screen, 3, 2, SurfaceBounds(sprite_), &sprite_, true);
            break;
        case Step::SpriteMoved:
            DrawRect(screen, 5, 3, SurfaceBounds(sprite_), &sprite_, true);
            break;
        case Step::PlainOpaque:
            DrawRect(screen, 1, 1, SurfaceBounds(plain_), &plain_, false);
            break;
        case Step::Glow:
            FillAdd(screen, {0, 0, 12, 8}, 0x000020);
            break;
        case Step::CopyWithin:
            DrawRect(screen, 4, 3, {0, 0, 12, 10}, &screen, false);
            break;
        case Step::HardText:
        case Step::SmoothText:
            c.Smoothing = step == Step::HardText ? TextSmoothing::None : TextSmoothing::Grey;
            c.Brush.Style = bsClear;
            c.Font.Color = clWhite;
            c.Font.Height = -12;
            c.TextOut(2, 8, "Quarry");
            break;
        case Step::Outline:
            c.Brush.setColor(0x00FF00);
            c.FrameRect({10, 12, 30, 20});
            break;
        case Step::Box:
            c.Brush.setColor(0x0000FF);
            c.Rectangle(25, 2, 38, 9);
            break;
        }
        screen.ReleaseCanvas();
    }

    TDrawSurface journalled_, direct_, sprite_, plain_;
};

using Step = FrameScene::Step;

TEST(FrameJournal, JournalledFramesLeaveThePixelsDirectDrawingLeaves) {
    struct Case {
        const char* name;
        std::vector<std::vector<Step>> frames;
    };
    const std::vector<Step> still = {Step::SpriteKeyed, Step::PlainOpaque, Step::HardText,
                                     Step::Outline, Step::Box};
    const std::vector<Case> cases = {
        {"a still screen", {still, still, still}},
        {"a sprite that moves and stops", {still, {Step::SpriteMoved}, {Step::SpriteMoved}, still}},
        {"a glow that brightens every frame",
         {{Step::Box, Step::Glow}, {Step::Glow}, {Step::Glow}}},
        {"a copy within the screen", {still, {Step::CopyWithin}, {Step::CopyWithin}, still}},
        {"smoothed text drawn over itself",
         {{Step::SmoothText}, {Step::SmoothText}, {Step::SmoothText}}},
        {"a shorter frame, then the whole again", {still, {Step::SpriteKeyed}, still, still}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameScene scene;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            scene.frame(c.frames[i]);
            scene.expectSamePixels();
        }
    }
}

TEST(FrameJournal, ChangesMadeBetweenFramesAreNotLost) {
    const std::vector<Step> still = {Step::PlainOpaque, Step::SpriteKeyed, Step::HardText};

    // On the screen, where no drawing of the frame reaches.
    FrameScene scene;
    scene.frame(still);
    scene.frame(still);
    scene.scribbleOnScreens(39, 23, 0xABCDEF);
    scene.frame(still);
    scene.expectSamePixels();
    // Where the frame draws over it.
    scene.scribbleOnScreens(3, 3, 0xABCDEF);
    scene.frame(still);
    scene.expectSamePixels();
    // In a picture the frame copies.
    scene.sprite().setPixel(1, 1, 0x00FFFF);
    scene.frame(still);
    scene.expectSamePixels();
}

TEST(FrameJournal, AFrameThatRepeatsThePreviousLeavesNothingToShow) {
    FrameScene scene;
    const std::vector<Step> still = {Step::SpriteKeyed, Step::HardText, Step::Box};
    ShownPicture shown(40, 24);
    scene.frame(still);
    EXPECT_FALSE(shown.take(scene.journalled()).empty());
    const uint64_t version = scene.journalled().version();
    scene.frame(still);
    EXPECT_EQ(scene.journalled().version(), version);
    EXPECT_TRUE(shown.take(scene.journalled()).empty());
    scene.frame({Step::SpriteMoved});
    EXPECT_FALSE(shown.take(scene.journalled()).empty());
}

} // namespace
