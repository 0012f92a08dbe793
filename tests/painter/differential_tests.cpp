// The painter skips what later controls cover and paints only dirty
// regions; a plain reference draws every visible control in order over the
// whole client area. On random scenes, and on games played by the rules,
// both must give the same picture, pixel for pixel, also after the
// controls move and only what the scene reported dirty is repainted.

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "game/headless_game.h"
#include "game/pictures.h"
#include "scene/compose.h"
#include "scene/control_index.h"
#include "scene/form.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "tests/bare_form.h"
#include "tests/headless_main.h"
#include "tests/test_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// One visible control, by the drawing rules as written, with no cleverness.
void drawControl(QPainter& painter, const scene::Control& control, const scene::Form& form,
                 const desktop::PictureStore& pictures)
{
    const QRect bounds(control.Left(), control.Top(), control.Width(), control.Height());
    if (const auto* image = scene::as<scene::Image>(&control)) {
        const QPixmap& pixmap = pictures.pixmap(image->Picture());
        const int width = std::min(image->Width(), image->Picture().width());
        const int height = std::min(image->Height(), image->Picture().height());
        if (!pixmap.isNull() && width > 0 && height > 0)
            painter.drawPixmap(bounds.topLeft(), pixmap, QRect(0, 0, width, height));
    } else if (const auto* shape = scene::as<scene::Shape>(&control)) {
        if (bounds.isEmpty())
            return;
        const QColor pen = desktop::toQColor(shape->Pen());
        painter.fillRect(bounds, desktop::toQColor(shape->Brush()));
        painter.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), 1), pen);
        painter.fillRect(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1), pen);
        painter.fillRect(QRect(bounds.left(), bounds.top(), 1, bounds.height()), pen);
        painter.fillRect(QRect(bounds.right(), bounds.top(), 1, bounds.height()), pen);
    } else if (const auto* label = scene::as<scene::Label>(&control)) {
        painter.fillRect(bounds, desktop::toQColor(form.Color()));
        painter.setPen(Qt::black);
        painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(label->Caption()));
    }
}

// Every visible control, in drawing order, over the form's colour.
QImage referencePicture(const scene::Form& form, const desktop::PictureStore& pictures, QSize size, qreal dpr)
{
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), size), desktop::toQColor(form.Color()));
    painter.setFont(desktop::formFont());
    for (const scene::Control* control : form.drawOrder())
        if (control->Visible())
            drawControl(painter, *control, form, pictures);
    return image;
}

// The first pixel where two pictures differ, for the failure message.
std::string firstDifference(const QImage& fast, const QImage& reference)
{
    if (fast.size() != reference.size())
        return "sizes differ";
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            if (fast.pixel(x, y) != reference.pixel(x, y))
                return "first at device pixel " + std::to_string(x) + ", " + std::to_string(y) +
                       ": painter " + std::to_string(fast.pixel(x, y) & 0xffffff) + ", reference " +
                       std::to_string(reference.pixel(x, y) & 0xffffff);
    return "none";
}

// The window's own picture of a scene: painted whole once, then only the
// regions the scene reports dirty, as the window's flush hands them over.
class Window {
public:
    Window(scene::Form& form, const desktop::PictureStore& pictures, QSize size, qreal dpr)
        : form_(form), pictures_(pictures), size_(size), image_(size * dpr, QImage::Format_RGB32)
    {
        image_.setDevicePixelRatio(dpr);
        image_.fill(Qt::magenta); // anything left unpainted shows
        repaint(QRect(QPoint(0, 0), size));
    }

    void flush()
    {
        repaint(desktop::repaintRegion(form_.dirty(), QRect(QPoint(0, 0), size_)));
        form_.clearDirty();
    }

    void expectSameAsReference(const std::string& when) const
    {
        const QImage reference = referencePicture(form_, pictures_, size_, image_.devicePixelRatio());
        EXPECT_TRUE(image_ == reference) << when << ": " << firstDifference(image_, reference);
    }

private:
    void repaint(const QRegion& region)
    {
        QPainter painter(&image_);
        painter_.paint(painter, form_, pictures_, region);
    }

    scene::Form& form_;
    const desktop::PictureStore& pictures_;
    QSize size_;
    QImage image_;
    desktop::ScenePainter painter_; // kept from paint to paint, as the window keeps it
};

// A draw list's ways on a canvas, with an index kept from paint to paint:
// `Whole`, each rectangle of the dirty area cleared to the form's colour,
// then the list's controls that show there drawn whole over it, clipped to
// it; `Composed`, the page's, the list composed in pixels of scale 1 with
// each label left at the form's colour, those pixels drawn at the canvas's
// scale area by area, then each label's caption drawn where it shows.
enum class PageWay { Whole, Composed };

template <PageWay way>
class Page {
public:
    Page(scene::Form& form, const desktop::PictureStore& pictures, QSize size, qreal dpr)
        : form_(form), pictures_(pictures), client_{0, 0, size.width(), size.height()}, paints_(pictures),
          index_(form), image_(size * dpr, QImage::Format_RGB32), frame_(size, QImage::Format_RGB32)
    {
        image_.setDevicePixelRatio(dpr);
        image_.fill(Qt::magenta); // anything left unpainted shows
        frame_.fill(Qt::magenta);
        repaint({client_});
    }

    void flush()
    {
        std::vector<scene::Rect> area;
        if (form_.dirty().coversAll())
            area.push_back(client_);
        for (const scene::Rect& rect : form_.dirty().rects())
            if (const scene::Rect part = rect.intersected(client_); !part.isEmpty())
                area.push_back(part);
        repaint(area);
        form_.clearDirty();
    }

    void expectSameAsReference(const std::string& when) const
    {
        const QImage reference =
            referencePicture(form_, pictures_, {client_.width, client_.height}, image_.devicePixelRatio());
        EXPECT_TRUE(image_ == reference) << when << ": " << firstDifference(image_, reference);
    }

private:
    // What a control paints where the store's pictures are drawn.
    struct Paints final : scene::ControlPaints {
        explicit Paints(const desktop::PictureStore& pictures) : pictures(pictures) {}
        scene::Paints paints(const scene::Control& control) const override
        {
            if (!control.Visible() || control.paintedRect().isEmpty())
                return scene::Paints::Nothing;
            if (const auto* image = scene::as<scene::Image>(&control);
                image && !pictures.holds(image->Picture()))
                return scene::Paints::Nothing;
            return scene::Paints::Opaque;
        }
        const desktop::PictureStore& pictures;
    };

    // The desktop's colours and pictures; no caption.
    struct Pixels final : scene::PixelSource {
        explicit Pixels(const desktop::PictureStore& pictures) : pictures(pictures) {}
        std::uint32_t pixel(scene::Color color) const override { return desktop::toQColor(color).rgb(); }
        scene::Pixmap picture(const scene::Image& image) const override
        {
            const QImage& pixels = pictures.image(image.Picture());
            return {reinterpret_cast<const std::uint32_t*>(pixels.constBits()), pixels.bytesPerLine() / 4,
                    pixels.width(), pixels.height()};
        }
        scene::Pixmap caption(const scene::Label&) override { return {}; }
        const desktop::PictureStore& pictures;
    };

    void repaint(const std::vector<scene::Rect>& area)
    {
        index_.update(paints_, client_);
        const scene::DrawList list = scene::drawList(index_, paints_, area);
        QPainter painter(&image_);
        painter.setFont(desktop::formFont());
        if constexpr (way == PageWay::Composed) {
            scene::Surface surface(reinterpret_cast<std::uint32_t*>(frame_.bits()), frame_.bytesPerLine() / 4,
                                   frame_.width(), frame_.height(), 0, 0, client_);
            Pixels pixels(pictures_);
            scene::compose(surface, list, form_.Color(), pixels);
            for (const scene::Rect& rect : area) {
                const QRect part(rect.left, rect.top, rect.width, rect.height);
                painter.drawImage(part, frame_, part);
            }
            for (const scene::DrawList::Draw& draw : list.draws)
                if (draw.control->kind() == scene::ControlKind::Label)
                    for (const scene::Rect& shown : list.shownOf(draw)) {
                        painter.setClipRect(QRect(shown.left, shown.top, shown.width, shown.height));
                        drawControl(painter, *draw.control, form_, pictures_);
                    }
            return;
        }
        for (const scene::Rect& rect : area) {
            const QRect clip(rect.left, rect.top, rect.width, rect.height);
            painter.setClipRect(clip);
            painter.fillRect(clip, desktop::toQColor(form_.Color()));
            for (const scene::Control* control : list.controlsIn(rect))
                drawControl(painter, *control, form_, pictures_);
        }
    }

    scene::Form& form_;
    const desktop::PictureStore& pictures_;
    scene::Rect client_;
    Paints paints_;
    scene::ControlIndex index_;
    QImage image_;
    QImage frame_; // composed in, at scale 1
};

// A picture the store does not hold: its controls draw nothing.
constexpr scene::PictureInfo foreignPicture{"foreign", 40, 40};

// Random controls of every kind, and random changes to them.
class SceneMaker {
public:
    SceneMaker(scene::Form& form, std::uint32_t seed, QSize client)
        : form_(form), random_(seed), client_(client)
    {
    }

    void addControls(int count, bool parented)
    {
        for (int i = 0; i < count; ++i) {
            scene::Control* control = nullptr;
            switch (pick(5)) {
            case 0:
            case 1:
            case 2: {
                scene::Image& image = form_.createImage();
                image.setPicture(randomPicture());
                control = &image;
                break;
            }
            case 3: {
                scene::Shape& shape = form_.createShape();
                shape.setPen(randomColour());
                control = &shape;
                break;
            }
            default: {
                scene::Label& label = form_.createLabel({}, {0, 0, 0, 0});
                label.setCaption(randomCaption());
                control = &label;
                break;
            }
            }
            place(*control);
            if (pick(6) == 0)
                control->setVisible(false);
            if (parented || pick(4) != 0)
                form_.setParent(*control);
            controls_.push_back(control);
        }
    }

    // Moves, resizes, hides, shows and repaints some controls.
    void change(int count)
    {
        for (int i = 0; i < count; ++i) {
            scene::Control& control = *controls_[std::size_t(pick(int(controls_.size())))];
            switch (pick(7)) {
            case 0:
                control.setTop(control.Top() + pick(9) - 4);
                control.setLeft(control.Left() + pick(9) - 4);
                break;
            case 1: place(control); break;
            case 2: control.setVisible(!control.Visible()); break;
            case 3:
                control.setWidth(pick(140));
                control.setHeight(pick(140));
                break;
            case 4:
                if (auto* image = scene::as<scene::Image>(&control))
                    image->setPicture(randomPicture());
                break;
            case 5:
                if (auto* label = scene::as<scene::Label>(&control))
                    label->setCaption(randomCaption());
                if (auto* shape = scene::as<scene::Shape>(&control))
                    shape->setPen(randomColour());
                break;
            default:
                form_.setParent(control); // a control not yet shown joins the top
                break;
            }
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    scene::Bitmap randomPicture()
    {
        const int which = pick(int(game::pictureSet.size()) + 2);
        if (which == int(game::pictureSet.size()))
            return scene::Bitmap{foreignPicture};
        if (which > int(game::pictureSet.size()))
            return {};
        return scene::Bitmap{game::pictureSet[std::size_t(which)]};
    }

    scene::Color randomColour()
    {
        const scene::Color colours[] = {scene::clBlack, scene::clWhite, scene::clBtnFace,
                                        scene::Color::rgb(200, 30, 40)};
        return colours[pick(4)];
    }

    std::string randomCaption()
    {
        const char* captions[] = {"0", "Uncount", "10", "123456", "", "power+"};
        return captions[pick(6)];
    }

    // Somewhere in or around the client area: partly or wholly outside it
    // now and then, the default size of an image or a shape or another one.
    void place(scene::Control& control)
    {
        control.setLeft(pick(client_.width() + 120) - 80);
        control.setTop(pick(client_.height() + 120) - 80);
        if (control.kind() != scene::ControlKind::Label && pick(2) == 0) {
            control.setWidth(pick(120) + 1);
            control.setHeight(pick(120) + 1);
        }
    }

    scene::Form& form_;
    std::mt19937 random_;
    QSize client_;
    std::vector<scene::Control*> controls_;
};

struct PainterCase {
    std::uint32_t seed;
    qreal dpr;
    int layoutControls, runtimeControls;
};

class RandomScene : public testing::TestWithParam<PainterCase> {};

// Paints a random scene with `Painter` (the window's, or the page's way),
// before and after every round of changes; `eachRound` looks at more.
template <class Painter>
void paintRandomScene(
    const PainterCase& param,
    const std::function<void(const scene::Form&, const desktop::PictureStore&, QSize, int)>& eachRound = {})
{
    BareForm bare{desktop::CaptionWidth()};
    scene::Form& form = bare.form;
    const desktop::PictureStore pictures(game::pictureSet);
    const QSize client(320, 240);

    SceneMaker maker(form, param.seed, client);
    maker.addControls(param.layoutControls, true);
    form.clearDirty();
    Painter painter(form, pictures, client, param.dpr);
    painter.expectSameAsReference("first paint");

    maker.addControls(param.runtimeControls, false); // created during play
    painter.flush();
    painter.expectSameAsReference("after the runtime controls");

    for (int round = 0; round < 30 && !testing::Test::HasFailure(); ++round) {
        maker.change(1 + round % 7);
        if (round == 17)
            form.setColor(scene::Color::rgb(255, 99, 99));
        if (eachRound)
            eachRound(form, pictures, client, round);
        painter.flush();
        painter.expectSameAsReference("after change round " + std::to_string(round));
    }
}

TEST_P(RandomScene, PaintsWhatTheReferencePaintsBeforeAndAfterEveryChange)
{
    paintRandomScene<Window>(GetParam(), [](const scene::Form& form, const desktop::PictureStore& pictures,
                                            QSize client, int round) {
        if (round % 5 != 4)
            return;
        // A picture taken by another painter before the window's own
        // paint, as a replay's snapshot is: both must be right.
        const QImage snapshot = desktop::renderScene(form, pictures, client);
        EXPECT_TRUE(snapshot == referencePicture(form, pictures, client, 1))
            << "snapshot after round " << round;
    });
}

// The same scenes drawn the page's way: the draw list's controls drawn
// whole, area by area, must paint what the reference paints.
TEST_P(RandomScene, DrawnWholeAreaByAreaFromTheDrawListPaintsWhatTheReferencePaints)
{
    paintRandomScene<Page<PageWay::Whole>>(GetParam());
}

// And as the page paints now: composed at scale 1, shown at the canvas's
// scale, with each caption drawn over only where its label shows.
TEST_P(RandomScene, ComposedWithCaptionsDrawnWhereTheyShowPaintsWhatTheReferencePaints)
{
    paintRandomScene<Page<PageWay::Composed>>(GetParam());
}

const PainterCase painterCases[] = {
    {1, 1, 10, 5}, {2, 1, 40, 40}, {3, 1, 200, 100}, {4, 1, 600, 300}, {5, 2, 60, 60}, {6, 2, 300, 200},
};

INSTANTIATE_TEST_SUITE_P(Cases, RandomScene, testing::ValuesIn(painterCases),
                         [](const testing::TestParamInfo<PainterCase>& info) {
                             return "seed_" + std::to_string(info.param.seed) + "_scale_" +
                                    std::to_string(int(info.param.dpr));
                         });

// A settled control over a strip of another settled one, changed: what it
// uncovers of the one beneath must be drawn again, with nothing of it left.
struct UncoverCase {
    const char* behaviour;
    scene::Rect cover; // over the picture at {40, 40, 64, 64}
    std::function<void(scene::Shape&)> change;
};

class SettledCover : public testing::TestWithParam<UncoverCase> {};

TEST_P(SettledCover, LeavesNothingOfItselfOnWhatItUncovers)
{
    BareForm bare{desktop::CaptionWidth()};
    scene::Form& form = bare.form;
    const desktop::PictureStore pictures(game::pictureSet);
    scene::Image& picture = form.createImage({}, {40, 40, 64, 64});
    picture.setPicture(scene::Bitmap{game::pictureSet[0]});
    form.setParent(picture);
    scene::Shape& cover = form.createShape({}, GetParam().cover);
    cover.setPen(scene::Color::rgb(200, 30, 40));
    form.setParent(cover);
    // Something that moves at every frame, as a suslik does, so that the
    // window paints and the still controls settle.
    scene::Shape& ticker = form.createShape({}, {200, 200, 10, 10});
    form.setParent(ticker);
    form.clearDirty();
    Window window(form, pictures, {320, 240}, 1);
    for (int frame = 0; frame < 8; ++frame) {
        ticker.setLeft(ticker.Left() + 1);
        window.flush();
    }
    GetParam().change(cover);
    window.flush();
    window.expectSameAsReference("after the change");
}

INSTANTIATE_TEST_SUITE_P(Cases, SettledCover,
                         testing::Values(UncoverCase{"moved away from the top half",
                                                     {40, 40, 64, 32},
                                                     [](scene::Shape& cover) { cover.setLeft(150); }},
                                         UncoverCase{"hidden over the left half",
                                                     {40, 40, 32, 64},
                                                     [](scene::Shape& cover) { cover.setVisible(false); }},
                                         UncoverCase{"narrowed over the bottom half",
                                                     {40, 72, 64, 32},
                                                     [](scene::Shape& cover) { cover.setWidth(10); }}),
                         [](const testing::TestParamInfo<UncoverCase>& info) {
                             return testName(info.param.behaviour);
                         });

// A real game: susliks climbing and walking, stones and a rocket killing
// them, trophies piling up, then the field cleared by game over.
TEST(PlayedGame, PaintsWhatTheReferencePaintsAfterEveryTick)
{
    game::HeadlessGame headless(5, desktop::CaptionWidth());
    game::TForm1& form = headless.form;
    const desktop::PictureStore pictures(game::pictureSet);
    const QSize client = desktop::nominalClientSize(form);
    Window window(form, pictures, client, 1);
    for (int i = 0; i < 60; ++i)
        form.suslik1->Click();
    window.flush();
    window.expectSameAsReference("susliks added");

    for (int tick = 0; tick < 400 && form.Timer2->Enabled() && !testing::Test::HasFailure(); ++tick) {
        form.Timer2Timer();
        if (tick % 3 == 0) {
            (tick % 30 == 0 ? form.rocketlauncher1 : form.slingshot1)->Click();
            const scene::Image& target = *form.Susliks()[std::size_t(tick) % form.Susliks().size()];
            while (form.Image1->Left() + 24 < target.Left())
                form.right1->Click();
            while (form.Image1->Left() + 24 > target.Left() + 24)
                form.left1->Click();
            form.shoot2->Click();
            while (form.Timer1->Enabled())
                form.Timer1Timer();
        }
        window.flush();
        window.expectSameAsReference("tick " + std::to_string(tick));
    }
    EXPECT_GT(form.KillCount(), 0) << "the shots should have won some trophies";
}

// A window made very large and then small again: the painter keeps a frame
// of the window's present size only, and paints it right at every size.
TEST(ResizedWindow, KeepsAFrameOfItsPresentSizeOnly)
{
    game::HeadlessGame headless(5, desktop::CaptionWidth());
    game::TForm1& form = headless.form;
    for (int i = 0; i < 30; ++i)
        form.suslik1->Click();
    const desktop::PictureStore pictures(game::pictureSet);
    desktop::ScenePainter painter; // kept from size to size, as the window keeps it
    for (const QSize size : {desktop::nominalClientSize(form), QSize(3000, 2500),
                             desktop::nominalClientSize(form), QSize(320, 240)}) {
        QImage window(size, QImage::Format_RGB32);
        window.fill(Qt::magenta);
        {
            QPainter onto(&window);
            painter.paint(onto, form, pictures, window.rect());
        }
        EXPECT_EQ(painter.frameSize(), size);
        const QImage reference = referencePicture(form, pictures, size, 1);
        EXPECT_TRUE(window == reference)
            << size.width() << " x " << size.height() << ": " << firstDifference(window, reference);
        form.Timer2Timer();
    }
}

// Counter captions are measured from their characters' advances; every
// caption must still measure what a full text layout measures.
TEST(CaptionWidth, MeasuresWhatTheFontsTextLayoutMeasures)
{
    const desktop::CaptionWidth width;
    const QFontMetrics metrics(desktop::formFont());
    for (const char* caption : {"", "0", "1", "-1", "10", "11", "99", "100", "4712", "1000000000",
                                "-2147483648", "2147483647", "Uncount", "1a", "power+", "12 3"})
        EXPECT_EQ(width(caption), metrics.horizontalAdvance(QString::fromUtf8(caption)))
            << '"' << caption << '"';
    for (int count = -300; count <= 3000; count += 7)
        ASSERT_EQ(width(std::to_string(count)), metrics.horizontalAdvance(QString::number(count))) << count;
}

} // namespace

int main(int argc, char** argv) { return runHeadless<QGuiApplication>(argc, argv); }
