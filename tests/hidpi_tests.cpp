// High-density screens: the game runs at a whole scale, where every picture
// pixel is an even block of device pixels at the layout's own positions.
//
// CTest runs the window cases at several QT_SCALE_FACTORs, each with the
// whole scale it must come out at in SUSLIK_EXPECTED_SCALE.

#include "app/desktop_game.h"
#include "desktop/high_dpi.h"
#include "desktop/scene_painter.h"

#include <QApplication>
#include <QTest>

#include "tests/headless_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct FactorsCase {
    const char* given;
    const char* whole;
};

// clang-format off
const FactorsCase factorsCases[] = {
    {"2", "2"},          {"1.5", "2"},        {"1.25", "1"},       {"2.5", "3"},
    {"1.75", "2"},       {"0.5", "1"},        {"0.25", "1"},       {"3", "3"},
    {"1.5;2.25", "2;2"}, {"HDMI-1=1.5;DP-2=1", "HDMI-1=2;DP-2=1"},
    {"", ""},            {"big", "big"},      {"-2", "-2"},
};
// clang-format on

class WholeScaleFactors : public testing::TestWithParam<FactorsCase> {};

TEST_P(WholeScaleFactors, RoundEveryFactorHalvesUpAndNeverBelowOne)
{
    EXPECT_EQ(desktop::wholeScaleFactors(GetParam().given), QByteArray(GetParam().whole));
}

INSTANTIATE_TEST_SUITE_P(Factors, WholeScaleFactors, testing::ValuesIn(factorsCases));

// A colour as #rrggbb, for readable failures.
std::string hex(QRgb colour) { return QColor(colour).name().toStdString(); }
std::string hex(const QColor& colour) { return colour.name().toStdString(); }

int expectedScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("SUSLIK_EXPECTED_SCALE", &ok);
    return ok ? scale : 1;
}

class Window : public testing::Test {
protected:
    app::DesktopGame suslik;
    game::TForm1& form = suslik.form();
    desktop::FormWindow& window = suslik.window();
    const desktop::PictureStore& pictures = suslik.pictures();
    const int scale = expectedScale();

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QImage shot()
    {
        const QPixmap pixmap = window.view().grab();
        EXPECT_EQ(pixmap.devicePixelRatio(), scale);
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

TEST_F(Window, RunsAtTheWholeScaleOfItsScaleFactor)
{
    EXPECT_EQ(window.devicePixelRatio(), scale);
    const QImage image = shot();
    EXPECT_EQ(image.size(), window.view().size() * scale);
    EXPECT_EQ(window.frameGeometry().size(), QSize(form.Width(), form.Height()))
        << "the window keeps the layout's size in logical pixels";
}

TEST_F(Window, DrawsEveryPicturePixelAsAnEvenBlockWhereTheLayoutPutsIt)
{
    form.suslik1->Click();
    form.shoot2->Click();

    const QImage image = shot();
    int checked = 0;
    for (const scene::Control* control : form.drawOrder()) {
        if (control->kind() != scene::ControlKind::Image || !control->Visible() || isCovered(*control))
            continue;
        const auto& picture = static_cast<const scene::Image&>(*control).Picture();
        const QImage source = pictures.pixmap(picture).toImage().convertToFormat(QImage::Format_RGB32);
        const scene::Rect drawn = control->paintedRect();
        SCOPED_TRACE(std::string(picture.id()) + " at " + std::to_string(drawn.left) + "," +
                     std::to_string(drawn.top));
        ASSERT_FALSE(source.isNull());
        for (int y = 0; y < drawn.height * scale; ++y) {
            for (int x = 0; x < drawn.width * scale; ++x) {
                const QRgb want = source.pixel(x / scale, y / scale);
                const QRgb got = image.pixel(drawn.left * scale + x, drawn.top * scale + y);
                ASSERT_EQ(hex(got), hex(want)) << "device pixel " << x << "," << y << " of the picture";
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 10) << "the gunner, the projectile, the suslik and the tallies' pictures";
}

TEST_F(Window, DrawsTheFieldsOutlineOneLayoutPixelThick)
{
    const QImage image = shot();
    const scene::Rect field = form.Shape1->bounds();
    const int x = (field.left + field.width / 2) * scale;
    for (int y = 0; y < scale; ++y) {
        EXPECT_EQ(hex(image.pixel(x, field.top * scale + y)), "#000000") << y;
        EXPECT_EQ(hex(image.pixel(x, (field.top + field.height - 1) * scale + y)), "#000000") << y;
    }
    EXPECT_EQ(hex(image.pixel(x, (field.top + 1) * scale)), "#ffffff");
    EXPECT_EQ(hex(image.pixel(x, field.top * scale - 1)), hex(desktop::toQColor(scene::clBtnFace)));
}

} // namespace

int main(int argc, char** argv)
{
    return runHeadless<QApplication>(argc, argv, desktop::useWholeScaleFactors);
}
