// The embedded picture set: every picture is there, at its size, opaque, on
// the background it is drawn on.

#include "desktop/picture_store.h"
#include "game/pictures.h"

#include <QGuiApplication>
#include <QImage>

#include "tests/headless_main.h"

#include <gtest/gtest.h>

namespace {

// Holds the game's picture set against a table of expected ids, sizes and corner colours. Each row
// becomes one parameterized test, which looks the id up in the set, compares the declared size,
// then loads the image from its resource path and checks size, format and corners. A separate test
// loads the whole set through a PictureStore and compares the table's length with the set's, so a
// picture added to the set needs a row here too.
struct PictureCase {
    const char* id;
    int width, height;
    QRgb background; // colour of the four corner pixels
};

constexpr QRgb white = 0xffffff, black = 0x000000;

// clang-format off
const PictureCase pictureCases[] = {
    {"slingshot-ready", 64, 64, white},        {"slingshot-firing", 64, 64, white},
    {"crossbow-ready", 64, 64, white},         {"crossbow-firing", 64, 64, white},
    {"pistol-ready", 64, 64, white},           {"pistol-firing", 64, 64, white},
    {"plasmagun-ready", 64, 64, white},        {"plasmagun-firing", 64, 64, white},
    {"rocket-launcher-ready", 64, 64, white},  {"rocket-launcher-firing", 64, 64, white},
    {"electrogun-ready", 64, 64, white},       {"electrogun-firing", 64, 64, white},
    {"stone", 16, 16, white},                  {"arrow", 16, 64, white},
    {"bullet", 16, 16, white},                 {"plasma", 16, 16, white},
    {"rocket", 16, 64, white},                 {"bolt", 16, 16, white},
    {"mushroom-cloud", 513, 433, white},
    {"bloodied-suslik", 32, 32, white},        {"suslik-with-arrow", 32, 32, white},
    {"shot-suslik", 32, 32, white},            {"skeleton", 32, 32, white},
    {"torn-suslik", 32, 32, white},            {"charred-suslik", 32, 32, white},
    {"ash-heap", 32, 32, white},               {"suslik", 32, 32, white},
    {"splat", 32, 32, 0},                      {"explosion", 64, 64, white},
    {"finale-red", 200, 100, 0},               {"finale-black", 200, 100, black},
};
// clang-format on

bool isDarkRed(QRgb c) { return qRed(c) >= 0x40 && qRed(c) < 0xc0 && qGreen(c) < 0x30 && qBlue(c) < 0x30; }
// Starts where isDarkRed stops: a red of 0xbf is dark, 0xc0 is bright, so no colour passes both.
bool isRed(QRgb c) { return qRed(c) >= 0xc0 && qGreen(c) < 0x40 && qBlue(c) < 0x40; }

class EmbeddedPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(EmbeddedPicture, IsThereAtItsSizeOpaqueOnItsBackground)
{
    const PictureCase& c = GetParam();
    const auto info = game::findPicture(c.id);
    // An assertion rather than an expectation, because the lines below dereference info.
    ASSERT_TRUE(info.has_value()) << c.id << " is not in the picture set";
    EXPECT_EQ(info->width(), c.width);
    EXPECT_EQ(info->height(), c.height);

    const QImage image(desktop::PictureStore::resourcePath(*info->info()));
    ASSERT_FALSE(image.isNull()) << c.id << " is not embedded";
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_FALSE(image.hasAlphaChannel()) << c.id << " must be opaque";
    EXPECT_EQ(image.depth(), 32) << "24-bit colour, loaded as RGB32";

    for (const QPoint corner :
         {QPoint(0, 0), QPoint(c.width - 1, 0), QPoint(0, c.height - 1), QPoint(c.width - 1, c.height - 1)}) {
        // pixel() returns an alpha of 0xff for an RGB32 image, so white reads 0xffffffff; the mask
        // brings it to the table's 0xffffff.
        const QRgb pixel = image.pixel(corner) & 0xffffff;
        // The two red pictures are checked by range, not by one exact colour, so the background of
        // 0 in their rows is never compared.
        if (std::string_view(c.id) == "splat")
            EXPECT_TRUE(isDarkRed(pixel)) << c.id << " corner " << std::hex << pixel;
        else if (std::string_view(c.id) == "finale-red")
            EXPECT_TRUE(isRed(pixel)) << c.id << " corner " << std::hex << pixel;
        else
            EXPECT_EQ(pixel, c.background) << c.id << " corner";
    }
}

INSTANTIATE_TEST_SUITE_P(All, EmbeddedPicture, testing::ValuesIn(pictureCases), [](const auto& info) {
    std::string name = info.param.id;
    // GoogleTest accepts only letters, digits and underscores in a parameter's name: "ash-heap"
    // becomes "ash_heap".
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST(PictureStore, LoadsEveryPictureOfTheSetWithoutProblems)
{
    // The rows show that each listed id is in the set; equal counts show that the set has no
    // picture without a row.
    EXPECT_EQ(std::size(pictureCases), game::pictureSet.size());
    const desktop::PictureStore store(game::pictureSet);
    EXPECT_TRUE(store.problems().isEmpty()) << store.problems().join("; ").toStdString();
    for (const scene::PictureInfo& info : game::pictureSet)
        EXPECT_EQ(store.pixmap(scene::Bitmap(info)).size(), QSize(info.width, info.height)) << info.id;
}

} // namespace

// QPixmap, which the store hands out, needs a QGuiApplication to exist first.
int main(int argc, char** argv) { return runHeadless<QGuiApplication>(argc, argv); }
