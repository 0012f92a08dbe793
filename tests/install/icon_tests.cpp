// The desktop icons made at build time: every size is the suslik picture
// sampled nearest-neighbour, never smoothed, on a transparent backdrop.

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

// QString::arg replaces each %1 with the same number, so 48 gives the directory "/48x48/apps".
QString iconPath(int size)
{
    return QStringLiteral(SUSLIK_ICON_DIR "/%1x%1/apps/io.github.suslik.Suslik.png").arg(size);
}

QImage source() { return QImage(QStringLiteral(SUSLIK_ICON_SOURCE)).convertToFormat(QImage::Format_ARGB32); }

// qRgb sets alpha to 255, so this compares equal only to a fully opaque ARGB32 pixel.
constexpr QRgb eyeRed = qRgb(0xe0, 0x1b, 0x1b);

// Both images are loaded afresh for each test, in ARGB32 so that pixels compare as plain numbers.
// A file that fails to load leaves a null image of size 0x0, which is why the tests assert the
// size before they read a pixel.
class Icon : public testing::TestWithParam<int> {
protected:
    const QImage original = source();
    const QImage icon = QImage(iconPath(GetParam())).convertToFormat(QImage::Format_ARGB32);
};

TEST_P(Icon, IsTheSuslikInItsOwnColoursOnATransparentBackdrop)
{
    const int size = GetParam();
    ASSERT_EQ(original.size(), QSize(32, 32));
    ASSERT_EQ(icon.size(), QSize(size, size)) << iconPath(size).toStdString();

    // Nearest-neighbour sampling only copies pixels, so a colour outside this set can only come
    // from blending.
    QSet<QRgb> colours;
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            colours.insert(original.pixel(x, y));

    bool hasEyes = false;
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            // Whatever colour lies under a fully transparent pixel is ignored; from here on a
            // pixel must be fully opaque.
            if (qAlpha(pixel) == 0)
                continue;
            ++opaque;
            ASSERT_EQ(qAlpha(pixel), 255) << "half-transparent pixel at " << x << "," << y;
            ASSERT_TRUE(colours.contains(pixel)) << "colour " << QColor(pixel).name().toStdString() << " at "
                                                 << x << "," << y << " is not in the picture: smoothed";
            hasEyes = hasEyes || pixel == eyeRed;
        }
    }
    // Shrinking drops pixels: from 32 to 16 only one in four survives, so a small detail could
    // vanish.
    EXPECT_TRUE(hasEyes) << "the red eyes are lost at " << size;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << "the white backdrop is left";
    // Guards against an icon that is nearly all cleared: at size 16 the bound is 256 / 3 = 85, so
    // at least 86 opaque pixels are needed.
    EXPECT_GT(opaque, size * size / 3) << "the suslik itself is there";
}

// The sizes that are whole multiples of the picture.
class IconAtAMultiple : public Icon {};

// Maps each icon pixel back to its source by whole division: at 128, k is 4, and icon pixel (13,
// 6) must match picture pixel (3, 1). A cleared pixel must come from white, but white may also
// stay opaque, so white inside the figure passes.
TEST_P(IconAtAMultiple, MakesEveryPixelOfThePictureAnEvenBlock)
{
    const int size = GetParam();
    ASSERT_EQ(icon.size(), QSize(size, size));
    const int k = size / original.width();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            const QRgb from = original.pixel(x / k, y / k);
            if (qAlpha(pixel) == 0)
                ASSERT_EQ(from, qRgb(255, 255, 255))
                    << "only the white backdrop is cleared, at " << x << "," << y;
            else
                ASSERT_EQ(pixel, from) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Icon, testing::Values(16, 22, 24, 32, 48, 64, 128, 256));
// Only multiples of 32 belong here. With 48, k would be 1 and x / k would run to 47, outside the
// picture.
INSTANTIATE_TEST_SUITE_P(Sizes, IconAtAMultiple, testing::Values(32, 64, 128, 256));

} // namespace
