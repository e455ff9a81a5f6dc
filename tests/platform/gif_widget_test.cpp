#include "platform/banners/GifImageWidget.h"

#include "common/VirtualClock.h"
#include "gif/GifBuilder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>

using namespace quendra;
using quendra::test::GifBuilder;
using quendra::test::Rgb;

namespace {

const std::vector<Rgb> kColors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const QColor kParentColor(10, 20, 30);

// Records the regions of the paint events a widget receives.
class PaintLog : public QObject {
  public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

class GifWidget : public ::testing::Test {
  protected:
    void SetUp() override {
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kParentColor);
        parent.setPalette(palette);
        parent.resize(20, 10);
        widget.setGeometry(0, 0, 20, 10);
        parent.show();
        QApplication::processEvents();
    }

    std::filesystem::path write(const std::string& bytes) {
        const auto path = std::filesystem::path(::testing::TempDir()) /
                          (std::to_string(::getpid()) + "-widget.gif");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Loads a file and lets the widget paint, as the window does.
    bool load(const std::string& bytes) {
        const bool loaded = control.LoadGif(write(bytes));
        QApplication::processEvents();
        return loaded;
    }

    QColor shown(int x, int y) { return parent.grab().toImage().pixelColor(x, y); }

    void sendMouse(QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    VirtualClock clock;
    TGIFImage control{clock};
    QWidget parent;
    GifImageWidget widget{control, &parent};
};

} // namespace

TEST_F(GifWidget, TransparentPixelsShowTheParentAndOpaquePaintsTheColourFirst) {
    GifBuilder gif(4, 2, kColors);
    gif.control(0, 0, 0).image(0, 0, 4, 2, {1, 0, 2, 0, 0, 3, 0, 1});
    ASSERT_TRUE(load(gif.bytes()));
    EXPECT_EQ(shown(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(shown(1, 0), kParentColor);
    EXPECT_EQ(shown(2, 0), QColor(0, 255, 0));
    EXPECT_EQ(shown(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(shown(10, 5), kParentColor);

    control.Opaque = true;
    control.Color = clYellow;
    EXPECT_EQ(shown(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(shown(1, 0), QColor(255, 255, 0));
    EXPECT_EQ(shown(10, 5), QColor(255, 255, 0));
}

TEST_F(GifWidget, OpaqueFirstFrameIsCopiedWholeAndLayoutPlacesIt) {
    GifBuilder gif(2, 1, kColors);
    gif.image(0, 0, 2, 1, {0, 2});
    ASSERT_TRUE(load(gif.bytes()));
    EXPECT_EQ(shown(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(shown(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(shown(2, 0), kParentColor);

    control.Stretch = true;
    EXPECT_EQ(shown(9, 9), QColor(0, 0, 0));
    EXPECT_EQ(shown(10, 0), QColor(0, 255, 0));
    EXPECT_EQ(shown(19, 9), QColor(0, 255, 0));
}

TEST_F(GifWidget, PaintingStartsTheAnimationAndFrameChangesRepaintThePictureAtOnce) {
    GifBuilder gif(4, 2, kColors);
    gif.control(0, 10).fill(0, 0, 4, 2, 1).control(0, 10).fill(0, 0, 4, 2, 2);
    control.Animate = true;
    ASSERT_TRUE(load(gif.bytes()));
    EXPECT_TRUE(control.TimerActive());

    PaintLog log;
    widget.installEventFilter(&log);
    clock.advance(200);
    ASSERT_EQ(log.regions.size(), 1u);
    EXPECT_EQ(log.regions[0], QRegion(0, 0, 4, 2));
    EXPECT_EQ(shown(0, 0), QColor(0, 255, 0));
}

TEST_F(GifWidget, RepaintsOfTheWindowBetweenTicksLeaveTheTimingAlone) {
    GifBuilder gif(4, 2, kColors);
    gif.netscape(0)
        .control(0, 10)
        .fill(0, 0, 4, 2, 1)
        .control(0, 100)
        .fill(0, 0, 4, 2, 2)
        .control(0, 10)
        .fill(0, 0, 4, 2, 3);
    control.Animate = true;
    ASSERT_TRUE(load(gif.bytes()));
    // The window repaints the whole banner every 16 ms, after each tick too.
    std::map<int64_t, int> changes{{0, 1}};
    while (clock.nowMs() < 2590) {
        clock.advance(16);
        parent.repaint();
        if (changes.rbegin()->second != control.ShownFrame())
            changes[clock.nowMs()] = control.ShownFrame();
    }
    // Changes are seen at the first repaint after them: 200, 1200, 1300, 1400, 2400, 2500.
    EXPECT_EQ(changes,
              (std::map<int64_t, int>{
                  {0, 1}, {208, 2}, {1200, 3}, {1312, 1}, {1408, 2}, {2400, 3}, {2512, 1}}));
}

TEST_F(GifWidget, AutoSizeAndVisibleFollowTheControl) {
    control.AutoSize = true;
    GifBuilder gif(7, 3, kColors);
    gif.fill(0, 0, 7, 3, 1);
    ASSERT_TRUE(load(gif.bytes()));
    EXPECT_EQ(widget.size(), QSize(7, 3));

    control.Visible = false;
    control.Invalidate();
    EXPECT_FALSE(widget.isVisible());
    control.Visible = true;
    control.Invalidate();
    EXPECT_TRUE(widget.isVisible());
}

TEST_F(GifWidget, PressAndReleaseInsideClickWhateverIsPainted) {
    int clicks = 0, emitted = 0;
    control.OnClick = [&] { ++clicks; };
    QObject::connect(&widget, &GifImageWidget::clicked, [&] { ++emitted; });

    sendMouse(QEvent::MouseButtonPress, {15, 5}); // no picture at all there
    sendMouse(QEvent::MouseButtonRelease, {15, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(emitted, 1);

    sendMouse(QEvent::MouseButtonPress, {15, 5});
    sendMouse(QEvent::MouseButtonRelease, {25, 5}); // released outside
    sendMouse(QEvent::MouseButtonRelease, {15, 5}); // release without a press
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(emitted, 1);
}

TEST_F(GifWidget, PaintingWithoutTheWidgetClipsToTheControlAndSkipsHiddenOnes) {
    GifBuilder gif(2, 2, kColors);
    gif.fill(0, 0, 2, 2, 1);
    ASSERT_TRUE(load(gif.bytes()));
    control.Width = 3;
    control.Height = 1;
    control.Tile = true;

    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.translate(2, 1);
    paintGifImage(painter, control);
    control.Visible = false;
    painter.translate(0, 2);
    paintGifImage(painter, control);
    painter.end();

    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = y == 1 && x >= 2 && x < 5;
            EXPECT_EQ(picture.pixelColor(x, y), inside ? QColor(255, 0, 0) : QColor(Qt::white))
                << x << "," << y;
        }
    }
}
