// The index of controls that both painters walk: which controls a paint
// visits once the unchanged ones have settled, on a small form.

#include "scene/control_index.h"
#include "scene/form.h"

#include "tests/bare_form.h"
#include "tests/test_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using scene::Rect;

// Small forms of overlapping images are built, a scene::ControlIndex is painted over them again
// and again, and the names it visits are compared as strings, from the top control down.
// IndexedForm supplies the form, the helper that adds an image, and the paint that turns one walk
// into such strings; TestPaints tells the index what hides what. The walks depend on how many
// paints have gone by since a control last changed, so each test changes controls and paints in a
// strict order. Tables of cases cover what buries a settled control and what a change uncovers.
// The last test leaves forms aside and checks scene::PixelMask against a plain grid.
constexpr scene::PictureInfo stone{"stone", 32, 32};
constexpr scene::PictureInfo wall{"wall", 48, 48};
constexpr scene::PictureInfo glass{"glass", 32, 32}; // lets what lies beneath show through

// The painter's side: what each control paints.
struct TestPaints final : scene::ControlPaints {
    // Emptiness and visibility are asked first, so a hidden glass image counts as Nothing, not
    // Partly. The kind is tested before the cast, which is valid only for an Image. Glass is
    // recognised by the address of its PictureInfo, not by its name or size, so a copy of it would
    // count as Opaque.
    scene::Paints paints(const scene::Control& control) const override
    {
        if (!control.Visible() || control.paintedRect().isEmpty())
            return scene::Paints::Nothing;
        if (control.kind() == scene::ControlKind::Image &&
            static_cast<const scene::Image&>(control).Picture().info() == &glass)
            return scene::Paints::Partly;
        return scene::Paints::Opaque;
    }
};

// Writes left, top, then width x height: Rect{48, 8, 32, 16} becomes "48,8 32x16", the form in
// which the expected walks spell their boxes.
std::string text(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class IndexedForm : public testing::Test {
protected:
    BareForm bare;
    // Refers into `bare`, which therefore has to be declared before it.
    scene::Form& form = bare.form;
    TestPaints paints;
    // The boxes in the walks are clipped to this area: the 48x48 wall at 40,-8 shows as "40,0
    // 48x40".
    static constexpr Rect client{0, 0, 200, 200};

    // Each image lands above those added before it, so tests add them from the bottom up. The
    // picture is taken by reference to keep the address that TestPaints compares with.
    scene::Image& image(std::string name, Rect bounds, const scene::PictureInfo& picture = stone)
    {
        scene::Image& image = form.createImage(std::move(name), bounds);
        image.setPicture(scene::Bitmap{picture});
        form.setParent(image);
        return image;
    }

    // One paint of the client area: the index brought up to date, then
    // walked from the top down. A settled control is written with the box
    // it shows through, a moving one that paints nothing as such.
    std::vector<std::string> paint(scene::ControlIndex& index)
    {
        index.update(paints, client);
        std::vector<std::string> visits;
        index.walkDown(
            paints, [&](const scene::Control& control, scene::Paints what, const Rect&, const Rect* shows) {
                // A null `shows` marks a control that has not settled, and its bare name is
                // written. The box is looked at first, so "(nothing)" can only appear for a
                // control still unsettled.
                std::string visit = control.Name();
                if (shows)
                    visit += " (shows " + text(*shows) + ")";
                else if (what == scene::Paints::Nothing)
                    visit += " (nothing)";
                visits.push_back(visit);
                return true;
            });
        return visits;
    }

    // Paints until every control left unchanged has settled.
    std::vector<std::string> paintUntilSettled(scene::ControlIndex& index)
    {
        // A control unchanged for settleAfter paints is settled in the one that follows, so the
        // loop throws those walks away and the extra paint gives the answer.
        for (int i = 0; i < scene::ControlIndex::settleAfter; ++i)
            paint(index);
        return paint(index);
    }
};

using Visits = std::vector<std::string>;

// Pins the exact paint at which settling happens: "bottom" is visited in each of the first
// settleAfter paints although "top" covers it, and drops out in the very next one.
TEST_F(IndexedForm, ControlsAreVisitedEveryPaintUntilTheySettle)
{
    image("bottom", {0, 0, 32, 32});
    image("top", {0, 0, 32, 32});
    scene::ControlIndex index(form);
    for (int i = 0; i < scene::ControlIndex::settleAfter; ++i)
        EXPECT_EQ(paint(index), (Visits{"top", "bottom"})) << "paint " << i;
    EXPECT_EQ(paint(index), (Visits{"top (shows 0,0 32x32)"}));
}

// ---- What a settled control is buried under ------------------------------

struct Above {
    Rect bounds;
    // Held as a pointer to the shared constant, so that the picture set on the image is that same
    // object and glass is still recognised.
    const scene::PictureInfo* picture = &stone;
    bool visible = true;
    // Shifted by a pixel before each paint, so that it never gets to settle.
    bool keepsMoving = false;
};

struct BuryCase {
    const char* behaviour;
    std::vector<Above> above; // named a, b, … from the bottom up
    // In the order of the walk, top first, so the reverse of `above`: covers a and b are listed as
    // b, a, and "bottom" comes last if it shows at all.
    Visits settled;           // the walk once every unchanged control has settled
};

// GoogleTest finds this by argument-dependent lookup and prints the behaviour for a failed case
// instead of the bytes of the struct.
void PrintTo(const BuryCase& c, std::ostream* os) { *os << c.behaviour; }

// IndexedForm is already a testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring a second Test base.
class Burying : public IndexedForm, public testing::WithParamInterface<BuryCase> {};

// The bottom image fills columns 48 to 79 and rows 8 to 39. A cover 31 rows high from row 8 leaves
// row 39, hence "48,39 32x1". A cover at 49,9 leaves column 48 and row 8, an L whose bounding box
// is the whole image, so the box stays 48,8 32x32.
TEST_P(Burying, ASettledControlIsVisitedOnlyWhileSomePixelOfItShows)
{
    // Across the 64th column, where two words of the index's pixel mask meet.
    image("bottom", {48, 8, 32, 32});
    std::vector<scene::Image*> moving;
    char name = 'a';
    for (const Above& above : GetParam().above) {
        scene::Image& control = image(std::string(1, name++), above.bounds, *above.picture);
        control.setVisible(above.visible);
        if (above.keepsMoving)
            moving.push_back(&control);
    }
    scene::ControlIndex index(form);
    Visits walk;
    // As many paints as paintUntilSettled makes, written out because the moving controls have to
    // change before each one, the last included. Steps of +1 and -1 in turn keep them within a
    // pixel of where they began, still over the bottom image.
    for (int i = 0; i <= scene::ControlIndex::settleAfter; ++i) {
        for (scene::Image* control : moving)
            control->setLeft(control->Left() + (i % 2 == 0 ? 1 : -1));
        walk = paint(index);
    }
    EXPECT_EQ(walk, GetParam().settled);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Burying,
    testing::Values(
        BuryCase{"one control over all of it buries it",
                 {{{48, 8, 32, 32}}},
                 {"a (shows 48,8 32x32)"}},
        BuryCase{"two controls that cover it together bury it",
                 {{{48, 8, 32, 16}}, {{48, 24, 32, 16}}},
                 {"b (shows 48,24 32x16)", "a (shows 48,8 32x16)"}},
        BuryCase{"a control partly off the area buries it",
                 {{{40, -8, 48, 48}, &wall}},
                 {"a (shows 40,0 48x40)"}},
        BuryCase{"a row left uncovered is what it shows through",
                 {{{48, 8, 32, 31}}},
                 {"a (shows 48,8 32x31)", "bottom (shows 48,39 32x1)"}},
        BuryCase{"a column left uncovered is what it shows through",
                 {{{48, 8, 31, 32}}},
                 {"a (shows 48,8 31x32)", "bottom (shows 79,8 1x32)"}},
        BuryCase{"a column left uncovered where the mask's words meet is what it shows through",
                 {{{48, 8, 16, 32}}, {{65, 8, 15, 32}}},
                 {"b (shows 65,8 15x32)", "a (shows 48,8 16x32)", "bottom (shows 64,8 1x32)"}},
        BuryCase{"a corner left uncovered keeps its whole box",
                 {{{49, 9, 32, 32}}},
                 {"a (shows 49,9 32x32)", "bottom (shows 48,8 32x32)"}},
        BuryCase{"a control that lets pixels through buries nothing",
                 {{{48, 8, 32, 32}, &glass}},
                 {"a (shows 48,8 32x32)", "bottom (shows 48,8 32x32)"}},
        BuryCase{"a hidden control buries nothing and is not visited",
                 {{{48, 8, 32, 32}, &stone, false}},
                 {"bottom (shows 48,8 32x32)"}},
        BuryCase{"a control that keeps moving buries nothing",
                 {{{48, 8, 32, 32}, &stone, true, true}},
                 {"a", "bottom (shows 48,8 32x32)"}}),
    [](const testing::TestParamInfo<BuryCase>& info) { return testName(info.param.behaviour); });
// clang-format on

// ---- A settled control that changes --------------------------------------

struct ChangeCase {
    const char* behaviour;
    // Where the top image starts and settles, before the change.
    Rect top; // over the bottom one at {0, 0, 32, 32}
    std::function<void(scene::Image&)> change;
    // The changed control has lost its settled state, so it stands without a box and buries
    // nothing yet, while the untouched bottom one stays settled and already shows its new box.
    Visits next;    // the walk of the paint right after the change
    Visits settled; // once settled again
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.behaviour; }

class SettledChange : public IndexedForm, public testing::WithParamInterface<ChangeCase> {};

// Narrowing the top image to 20 pixels shows both stages. In the next paint it is unsettled, so
// the bottom shows all of 0,0 32x32; once it settles it covers columns 0 to 19 and leaves 20 to
// 31, hence "20,0 12x32".
TEST_P(SettledChange, IsVisitedAgainAndWhatItUncoveredShows)
{
    image("bottom", {0, 0, 32, 32});
    scene::Image& top = image("top", GetParam().top);
    scene::ControlIndex index(form);
    // The change has to meet a settled top image; made earlier, it would uncover nothing, as
    // nothing would be buried yet.
    paintUntilSettled(index);
    GetParam().change(top);
    EXPECT_EQ(paint(index), GetParam().next);
    EXPECT_EQ(paintUntilSettled(index), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettledChange,
    testing::Values(ChangeCase{"moved away it uncovers what it buried",
                               {0, 0, 32, 32},
                               [](scene::Image& top) { top.setLeft(100); },
                               {"top", "bottom (shows 0,0 32x32)"},
                               {"top (shows 100,0 32x32)", "bottom (shows 0,0 32x32)"}},
                    ChangeCase{"hidden it uncovers what it buried",
                               {0, 0, 32, 32},
                               [](scene::Image& top) { top.setVisible(false); },
                               {"top (nothing)", "bottom (shows 0,0 32x32)"},
                               {"bottom (shows 0,0 32x32)"}},
                    ChangeCase{"given a picture that lets pixels through it uncovers what it buried",
                               {0, 0, 32, 32},
                               [](scene::Image& top) { top.setPicture(scene::Bitmap{glass}); },
                               {"top", "bottom (shows 0,0 32x32)"},
                               {"top (shows 0,0 32x32)", "bottom (shows 0,0 32x32)"}},
                    ChangeCase{"narrowed it uncovers the part it left",
                               {0, 0, 32, 32},
                               [](scene::Image& top) { top.setWidth(20); },
                               {"top", "bottom (shows 0,0 32x32)"},
                               {"top (shows 0,0 20x32)", "bottom (shows 20,0 12x32)"}},
                    ChangeCase{"moved away from half of it the whole of it shows again",
                               {0, 0, 32, 16},
                               [](scene::Image& top) { top.setLeft(100); },
                               {"top", "bottom (shows 0,0 32x32)"},
                               {"top (shows 100,0 32x16)", "bottom (shows 0,0 32x32)"}},
                    ChangeCase{"moved over another it buries it once settled again",
                               {100, 0, 32, 32},
                               [](scene::Image& top) { top.setLeft(0); },
                               {"top", "bottom (shows 0,0 32x32)"},
                               {"top (shows 0,0 32x32)"}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return testName(info.param.behaviour); });

// ---- Controls that come and go ------------------------------------------

TEST_F(IndexedForm, AControlGivenTheFormAsParentLaterIsVisitedAtOnce)
{
    image("bottom", {0, 0, 32, 32});
    scene::ControlIndex index(form);
    paintUntilSettled(index);
    // Made without the image() helper, which would give it a parent at once.
    scene::Image& late = form.createImage("late", {0, 0, 32, 32});
    late.setPicture(scene::Bitmap{stone});
    EXPECT_EQ(paint(index), (Visits{"bottom (shows 0,0 32x32)"})) << "not drawn before it has a parent";
    form.setParent(late);
    // The newcomer is unsettled and so buries nothing in this paint, though it lies over the whole
    // of "bottom".
    EXPECT_EQ(paint(index), (Visits{"late", "bottom (shows 0,0 32x32)"}));
    EXPECT_EQ(paintUntilSettled(index), (Visits{"late (shows 0,0 32x32)"}));
}

TEST_F(IndexedForm, AHiddenSettledControlIsVisitedAgainOnceShown)
{
    scene::Image& hidden = image("hidden", {0, 0, 32, 32});
    hidden.setVisible(false);
    scene::ControlIndex index(form);
    // A hidden control is still visited until it settles, so that a painter hears of it; after
    // that the walk leaves it out altogether.
    EXPECT_EQ(paint(index), (Visits{"hidden (nothing)"}));
    EXPECT_EQ(paintUntilSettled(index), Visits{});
    hidden.setVisible(true);
    EXPECT_EQ(paint(index), (Visits{"hidden"}));
}

// ---- Two indexes of one form ---------------------------------------------

TEST_F(IndexedForm, AnIndexWhoseWatchWasTakenStartsAgainAndMissesNoChange)
{
    image("bottom", {0, 0, 32, 32});
    scene::Image& top = image("top", {0, 0, 32, 32});
    scene::ControlIndex first(form);
    paintUntilSettled(first);
    scene::ControlIndex second(form); // takes the watch
    EXPECT_EQ(paintUntilSettled(second), (Visits{"top (shows 0,0 32x32)"}));
    // Made while the second index holds the watch, so the first is not told of it. If the first
    // went on from its settled state, it would still take "bottom" for buried.
    top.setLeft(100);
    EXPECT_EQ(paint(second), (Visits{"top", "bottom (shows 0,0 32x32)"}));
    // Both names stand without boxes: even "bottom", which never changed, has to settle afresh in
    // this index.
    EXPECT_EQ(paint(first), (Visits{"top", "bottom"})) << "the index whose watch was taken starts again";
    EXPECT_EQ(paintUntilSettled(first), (Visits{"top (shows 100,0 32x32)", "bottom (shows 0,0 32x32)"}));
}

// The mask of covered pixels against a plain grid of them: covers that
// take blocks of 8 × 8 pixels whole alone or together, over bounds that
// start and end off the blocks; after each cover, the looks at random
// rectangles answer as the grid does.
TEST(PixelMask, AnswersAsAGridOfPixelsDoesWhateverTheCoversBefore)
{
    // Columns 3 to 63 and rows 5 to 49; neither 61 nor 45 is a multiple of 8.
    const Rect bounds{3, 5, 61, 45};
    // The seed is fixed and the numbers are reduced with % rather than by a library distribution,
    // whose results differ between implementations, so each run checks the same rectangles.
    std::mt19937 random(7);
    // A random rectangle at least one pixel wide and high, at most `most` each way, and inside the
    // bounds, so that at() stays within the grid. With left 60 and most 30, four columns remain
    // before 64, so the width is 1 to 4.
    const auto within = [&](int most) {
        const int left = bounds.left + int(random() % unsigned(bounds.width));
        const int top = bounds.top + int(random() % unsigned(bounds.height));
        const int width = 1 + int(random() % unsigned(std::min(most, int(bounds.right() - left))));
        const int height = 1 + int(random() % unsigned(std::min(most, int(bounds.bottom() - top))));
        return Rect{left, top, width, height};
    };
    for (int round = 0; round < 20; ++round) {
        scene::PixelMask mask;
        mask.reset(bounds);
        std::vector<bool> grid(std::size_t(bounds.width) * std::size_t(bounds.height), false);
        // Row by row from the corner of the bounds: (3, 5) is 0, (4, 6) is 61 + 1 = 62, and the
        // last pixel (63, 49) is 44 * 61 + 60 = 2744, of 2745 in all.
        const auto at = [&](int x, int y) {
            return std::size_t(y - bounds.top) * std::size_t(bounds.width) + std::size_t(x - bounds.left);
        };
        const auto open = [&](int x, int y) { return !grid[at(x, y)]; };
        for (int cover = 0; cover < 40; ++cover) {
            // Large and small covers take turns, so that the mask meets both whole blocks and
            // scraps of them.
            const Rect covered = within(cover % 2 ? 12 : 30);
            mask.cover(covered);
            for (int y = covered.top; y < covered.bottom(); ++y)
                for (int x = covered.left; x < covered.right(); ++x)
                    grid[at(x, y)] = true;
            for (int look = 0; look < 20; ++look) {
                const Rect rect = within(look % 2 ? 9 : 40);
                // Grows pixel by pixel into the smallest rectangle around the open ones, and stays
                // empty when the looked-at part is covered entirely.
                Rect box;
                for (int y = rect.top; y < rect.bottom(); ++y)
                    for (int x = rect.left; x < rect.right(); ++x)
                        if (open(x, y))
                            box = box.united({x, y, 1, 1});
                // An assertion rather than an expectation: the first wrong answer of up to 20 * 40
                // * 20 = 16,000 looks ends the test.
                ASSERT_EQ(mask.anyOpen(rect), !box.isEmpty())
                    << text(rect) << " after " << cover + 1 << " covers";
                // Compared as text so that a failure prints both boxes. With nothing open, openBox
                // has to answer with the same numbers as a default Rect, not just with some empty
                // one.
                ASSERT_EQ(text(mask.openBox(rect)), text(box)) << text(rect);
            }
        }
    }
}

} // namespace
