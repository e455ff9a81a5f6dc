#include "platform/window/ScreenWidget.h"

#include "common/ScreenGeometry.h"
#include "gfx/Surface.h"

#include <QApplication>
#include <QPaintEvent>

#include <gtest/gtest.h>

using namespace quendra;

namespace {

// Records the regions of the paint events a widget receives.
class PaintLog : public QObject {
  public:
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

struct Layout {
    const char* name;
    int scale;
    QSize widget;  // empty: the picture's own size
    QPoint origin; // where the picture's top-left lands
    friend void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }
};

class ScreenWidgetPresent : public ::testing::TestWithParam<Layout> {
  protected:
    void SetUp() override {
        const Layout& layout = GetParam();
        widget = std::make_unique<ScreenWidget>(layout.scale);
        widget->resize(layout.widget.isEmpty() ? QSize(kClientWidth, kClientHeight) * layout.scale
                                               : layout.widget);
        backBuffer.setSize(1598, kClientHeight);
        for (int32_t y = 0; y < kClientHeight; ++y)
            for (int32_t x = 0; x < 1598; ++x)
                backBuffer.setPixel(x, y, Pixel(0x203040 + (x % 7) * 0x10 + (y % 5) * 0x1000));
        widget->show();
        widget->present(backBuffer);
        QApplication::processEvents();
        widget->installEventFilter(&log);
    }

    QColor shown(int x, int y) {
        const int scale = GetParam().scale;
        return widget->grab().toImage().pixelColor(GetParam().origin + QPoint(x, y) * scale +
                                                   QPoint(scale - 1, 0));
    }

    std::unique_ptr<ScreenWidget> widget;
    TDrawSurface backBuffer;
    PaintLog log;
};

TEST_P(ScreenWidgetPresent, PaintsOnlyWhatTheFrameChanged) {
    const int scale = GetParam().scale;
    // A frame like the one shown, with bits outside the colour set: nothing
    // to paint.
    backBuffer.setPixel(5, 5, backBuffer.row(5)[5] | 0x7F000000u);
    widget->present(backBuffer);
    QApplication::processEvents();
    EXPECT_EQ(log.paints, 0);

    // Two pixels change: one rectangle around both, enlarged with the screen.
    backBuffer.setPixel(100, 200, 0xFF0000);
    backBuffer.setPixel(103, 210, 0x00FF00);
    // Beyond the visible columns nothing shows.
    backBuffer.setPixel(kClientWidth + 3, 0, 0xFFFFFF);
    widget->present(backBuffer);
    QApplication::processEvents();
    EXPECT_EQ(log.paints, 1);
    EXPECT_EQ(log.painted,
              QRegion(QRect(GetParam().origin + QPoint(100, 200) * scale, QSize(4, 11) * scale)));
    EXPECT_EQ(shown(100, 200), QColor(255, 0, 0));
    EXPECT_EQ(shown(103, 210), QColor(0, 255, 0));
    EXPECT_EQ(shown(101, 200), QColor(0x20, 0x30, 0x40 + 0x10 * (101 % 7)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenWidgetPresent,
                         ::testing::Values(Layout{"OneToOne", 1, QSize(), QPoint(0, 0)},
                                           Layout{"Scaled", 2, QSize(), QPoint(0, 0)},
                                           Layout{"FullScreen", 1, QSize(1000, 700),
                                                  QPoint(104, 63)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
