// High-density screens: the window fits the screen, frame included, at the
// scale the screen asks for where that fits. At a whole scale every picture
// pixel is an even block of device pixels at the layout's own positions; at
// a fractional one the picture is sharp-bilinear: composed at the next whole
// scale, then drawn smoothly down to the size.
//
// CTest runs these cases on screens of several sizes and densities (Qt's
// offscreen platform's screen configuration, or Windows' DPI setting under
// Wine), each with the scale it must come out at in SUSLIK_EXPECTED_FIT: a
// whole number; "screen", the screen's own factor; or "fill", the largest
// scale below the screen's factor whose window fills the available height.

#include "app/desktop_game.h"
#include "desktop/high_dpi.h"
#include "desktop/scene_painter.h"

#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "tests/headless_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A colour as #rrggbb, for readable failures.
std::string hex(QRgb colour) { return QColor(colour).name().toStdString(); }
std::string hex(const QColor& colour) { return colour.name().toStdString(); }

int channelDistance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class Window : public testing::Test {
protected:
    app::DesktopGame suslik;
    game::TForm1& form = suslik.form();
    desktop::FormWindow& window = suslik.window();
    const desktop::PictureStore& pictures = suslik.pictures();
    const QString expected = qEnvironmentVariable("SUSLIK_EXPECTED_FIT", QStringLiteral("1"));
    double ratio = 1; // the screen's factor, as Qt has it
    double scale = 1; // device pixels a form pixel
    bool whole = true;

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50); // the frame, where it comes late
        ratio = window.devicePixelRatioF();
        bool isNumber = false;
        const int wholeScale = expected.toInt(&isNumber);
        // "fill": the scale the window says it shows the scene at, which
        // the tests then hold to: its window fills the screen's height,
        // and its pixels are where that scale puts them.
        scale = isNumber                              ? wholeScale
                : expected == QLatin1String("screen") ? ratio
                                                      : window.view().fit().scale;
        EXPECT_EQ(window.view().fit().scale, scale);
        whole = scale == std::floor(scale);
    }

    QImage shot()
    {
        const QPixmap pixmap = window.view().grab();
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio) << "the widgets keep the screen's own factor";
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Whether a control drawn after `image` covers part of it.
    bool isCovered(const scene::Control& image) const
    {
        const auto& order = form.drawOrder();
        const auto at = std::find(order.begin(), order.end(), &image);
        return std::any_of(std::next(at), order.end(), [&](const scene::Control* later) {
            return later->Visible() && later->paintedRect().intersects(image.paintedRect());
        });
    }
};

TEST_F(Window, FitsTheScreensAvailableAreaFrameIncluded)
{
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "window " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on "
        << available.width() << "x" << available.height() << " at " << ratio;
    if (expected == QLatin1String("fill")) {
        EXPECT_LT(scale, ratio);
        EXPECT_GE(window.frameGeometry().height(), available.height() - 2) << "the largest scale that fits";
    }
}

TEST_F(Window, ShowsTheFieldAtTheScaleThatFits)
{
    // The field's top and bottom outlines, down a column through the field:
    // the darkest device row near where the scale puts each is dark.
    const QImage image = shot();
    const int x = int(100 * scale);
    const scene::Rect field = form.Shape1->bounds();
    for (const int row : {field.top, field.top + field.height - 1}) {
        const int from = int(row * scale) - 1;
        const int to = std::min(image.height() - 1, int((row + 1) * scale) + 1);
        int darkest = 255;
        for (int y = std::max(0, from); y <= to; ++y)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        EXPECT_LT(darkest, 96) << "no outline near device row " << row * scale;
    }
}

TEST_F(Window, DrawsEveryPicturePixelSharplyWhereTheLayoutPutsIt)
{
    form.suslik1->Click();
    form.shoot2->Click();

    const QImage image = shot();
    // At a whole scale every device pixel of a picture pixel's block is its
    // colour. At a fractional one, the device pixel under the centre of a
    // picture pixel whose eight neighbours have its colour too is that
    // colour: the smooth step mixes only what lies next to it (the outline's
    // test shows that it is sharp).
    int checked = 0;
    int strokes = 0;
    int strokesShown = 0;
    for (const scene::Control* control : form.drawOrder()) {
        if (control->kind() != scene::ControlKind::Image || !control->Visible() || isCovered(*control))
            continue;
        const auto& picture = static_cast<const scene::Image&>(*control).Picture();
        const QImage source = pictures.pixmap(picture).toImage().convertToFormat(QImage::Format_RGB32);
        const scene::Rect drawn = control->paintedRect();
        SCOPED_TRACE(std::string(picture.id()) + " at " + std::to_string(drawn.left) + "," +
                     std::to_string(drawn.top));
        ASSERT_FALSE(source.isNull());
        if (whole) {
            const int n = int(scale);
            for (int y = 0; y < drawn.height * n; ++y)
                for (int x = 0; x < drawn.width * n; ++x)
                    ASSERT_EQ(hex(image.pixel(drawn.left * n + x, drawn.top * n + y)),
                              hex(source.pixel(x / n, y / n)))
                        << "device pixel " << x << "," << y << " of the picture";
        } else {
            // Smooth, not nearest-neighbour: some device pixels mix two
            // picture pixels into a colour the picture does not hold.
            QSet<QRgb> colours;
            for (int y = 0; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x)
                    colours.insert(source.pixel(x, y));
            int mixed = 0;
            for (int v = int(drawn.top * scale) + 1; v < int((drawn.top + drawn.height) * scale) - 1; ++v)
                for (int u = int(drawn.left * scale) + 1; u < int((drawn.left + drawn.width) * scale) - 1;
                     ++u)
                    mixed += !colours.contains(image.pixel(u, v));
            if (drawn.width > 2 && drawn.height > 2 && colours.size() > 1) {
                EXPECT_GT(mixed, 0) << "no smoothed pixel";
            }
            // Sharp, not smoothed up from scale 1: a picture pixel between
            // two others of other colours (a thin upright stroke) is a block
            // at the whole draw scale before the smooth step, so some device
            // pixel across it still shows its very colour.
            for (int y = 1; y + 1 < drawn.height; ++y) {
                for (int x = 1; x + 1 < drawn.width; ++x) {
                    const QRgb want = source.pixel(x, y);
                    if (source.pixel(x - 1, y) == want || source.pixel(x + 1, y) == want ||
                        source.pixel(x, y - 1) != want || source.pixel(x, y + 1) != want)
                        continue;
                    const int v = int((drawn.top + y + 0.5) * scale);
                    bool shows = false;
                    for (int u = int((drawn.left + x) * scale); u < int((drawn.left + x + 1) * scale) + 1;
                         ++u)
                        shows = shows || channelDistance(image.pixel(u, v), want) <= 2;
                    ++strokes;
                    strokesShown += shows;
                }
            }
            for (int y = 1; y + 1 < drawn.height; ++y) {
                for (int x = 1; x + 1 < drawn.width; ++x) {
                    const QRgb want = source.pixel(x, y);
                    bool alike = true;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            alike = alike && source.pixel(x + dx, y + dy) == want;
                    if (!alike)
                        continue;
                    const int u = int((drawn.left + x + 0.5) * scale);
                    const int v = int((drawn.top + y + 0.5) * scale);
                    ASSERT_LE(channelDistance(image.pixel(u, v), want), 2)
                        << "picture pixel " << x << "," << y << ": " << hex(image.pixel(u, v)) << ", not "
                        << hex(source.pixel(x, y));
                }
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 10) << "the gunner, the projectile, the suslik and the tallies' pictures";
    if (!whole) {
        EXPECT_GE(strokes, 20);
        EXPECT_GE(strokesShown * 4, strokes)
            << strokesShown << " of " << strokes << " thin strokes keep their colour";
    }
}

TEST_F(Window, RepaintsWhatChangesWhereTheScaleShowsIt)
{
    // What the window shows after a few moves, painted piece by piece where
    // the scene reports them, is what a whole repaint shows.
    const auto onScreen = [&] {
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage();
    };
    // (No shot: its timer's own ticks would move it between the two looks.)
    for (int i = 0; i < 3; ++i)
        form.suslik1->Click();
    for (int tick = 0; tick < 6; ++tick) {
        form.Timer2->fire();
        QTest::qWait(2 * desktop::FormWindow::frameMs);
    }
    const QImage pieces = onScreen();
    window.view().repaint();
    const QImage whole = onScreen();
    ASSERT_EQ(pieces.size(), whole.size());
    // (The smooth step may round a few levels, and now and then a pixel or
    // two, apart where pieces meet; a piece painted in the wrong place
    // leaves a whole picture's worth of stale pixels.)
    int differs = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differs += channelDistance(pieces.pixel(x, y), whole.pixel(x, y)) > 16;
    EXPECT_LE(differs, 8);
}

TEST_F(Window, DrawsTheFieldsOutlineOneLayoutPixelThick)
{
    const QImage image = shot();
    const scene::Rect field = form.Shape1->bounds();
    const int x = int((field.left + field.width / 2.0) * scale);
    const auto at = [&](double formY) { return image.pixel(x, int(formY * scale)); };
    if (whole) {
        const int n = int(scale);
        for (int y = 0; y < n; ++y) {
            EXPECT_EQ(hex(image.pixel(x, field.top * n + y)), "#000000") << y;
            EXPECT_EQ(hex(image.pixel(x, (field.top + field.height - 1) * n + y)), "#000000") << y;
        }
        EXPECT_EQ(hex(image.pixel(x, (field.top + 1) * n)), "#ffffff");
        EXPECT_EQ(hex(image.pixel(x, field.top * n - 1)), hex(desktop::toQColor(scene::clBtnFace)));
        return;
    }
    // Sharp: smoothed down from its block at the whole draw scale, the line
    // stays dark and at most as thick as the scale's next whole number.
    int darkest = 255;
    int thick = 0;
    for (int y = int((field.top - 1) * scale); y <= int((field.top + 2) * scale); ++y) {
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
        thick += qGray(image.pixel(x, y)) < 128;
    }
    EXPECT_LT(darkest, 96);
    EXPECT_GE(thick, 1);
    EXPECT_LE(thick, int(std::ceil(scale)));
    EXPECT_EQ(hex(at(field.top + 2.5)), "#ffffff");
    EXPECT_EQ(hex(at(field.top - 1.5)), hex(desktop::toQColor(scene::clBtnFace)));
}

} // namespace

int main(int argc, char** argv)
{
    return runHeadless<QApplication>(argc, argv, desktop::useScreenScaleFactors);
}
