#include "gfx/Fonts.h"

#include "common/Text.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace quendra {

namespace {
const QString kFallbackFamily = QStringLiteral("DejaVu Sans");

// Rounds a x b / c half away from zero, as the window system's MulDiv does.
int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    int64_t n = int64_t(a) * b;
    int64_t q = (std::llabs(n) * 2 + c) / (2 * int64_t(c));
    return int32_t(n < 0 ? -q : q);
}

// Loads a font file into the application's font set and answers its family,
// or the fallback family when the file is missing or unreadable.
QString familyFromFile(const char* path) {
    int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    if (id < 0)
        return kFallbackFamily;
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? kFallbackFamily : families.first();
}

// The faces the program asks for, mapped to what a Debian machine carries.
// "Small Fonts" and "System" are the free bitmap look-alikes of fonts-wine,
// each loaded once, when first asked for (DejaVu Sans if the file is not
// there); Small Fonts' one size, an 11 pixel cell, is the menu font's.
// "MS Sans Serif" is not taken from there: Qt loads only that file's 13 pixel
// size and cannot embolden or slant a bitmap face, while the panel texts are
// bold and bold italic at 11 and 15 pixels. It goes to Liberation Sans, as
// "Arial" does (Liberation Sans has Arial's metrics). Any other name goes to
// fontconfig as it is.
QString familyFor(const std::string& name) {
    if (sameText(name, "MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (sameText(name, "Small Fonts")) {
        static const QString family = familyFromFile("/usr/share/wine/fonts/small_fonts.ttf");
        return family;
    }
    if (sameText(name, "System")) {
        static const QString family = familyFromFile("/usr/share/wine/fonts/system.ttf");
        return family;
    }
    if (sameText(name, "Arial"))
        return QStringLiteral("Liberation Sans");
    return QString::fromStdString(utf8From1252(name));
}

// Qt sizes fonts by their em height, which is the window system's character
// height: a negative Height is it directly. A positive Height is the whole
// cell, so the em height is scaled down by the face's cell-to-em ratio.
// Height 0 asks for the face's default size; the canvas default stands in.
int pixelSizeFor(const QFont& font, int32_t height) {
    // Beyond this no glyph fits any surface; it also keeps the sign change safe.
    constexpr int64_t kMaxPixels = 16384;
    if (height < 0)
        return int(std::min(-int64_t(height), kMaxPixels));
    if (height == 0)
        return -TFont().Height;
    height = int32_t(std::min(int64_t(height), kMaxPixels));
    QFont probe = font;
    probe.setPixelSize(height);
    QFontMetrics metrics(probe);
    int cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? std::max(1, int(int64_t(height) * height / cell)) : height;
}
} // namespace

int32_t TFont::Size() const {
    return -mulDiv(Height, 72, PixelsPerInch);
}

void TFont::setSize(int32_t points) {
    Height = -mulDiv(points, PixelsPerInch, 72);
}

QFont qtFont(const TFont& font, TextSmoothing smoothing) {
    QFont f(familyFor(font.Name));
    f.setBold(font.Style.contains(fsBold));
    f.setItalic(font.Style.contains(fsItalic));
    f.setUnderline(font.Style.contains(fsUnderline));
    f.setStrikeOut(font.Style.contains(fsStrikeOut));
    // Fixed rendering options, so a frame comes out the same on every run
    // whatever the desktop's font settings: full hinting snaps the glyphs to
    // the pixel grid as the window system's rasteriser does, and smoothing is
    // either none or grey, never subpixel, which would tint the edges.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(
        smoothing == TextSmoothing::None
            ? QFont::NoAntialias
            : QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    f.setKerning(false);
    f.setPixelSize(pixelSizeFor(f, font.Height));
    return f;
}

} // namespace quendra
