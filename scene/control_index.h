#pragma once

#include "scene/form.h"
#include "scene/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace scene {

// What a control paints, as the painter that draws it sees it: nothing
// (hidden, empty, or a picture it cannot draw), its whole painted rectangle
// opaquely, or that rectangle with some pixels left to what lies beneath.
enum class Paints { Nothing, Opaque, Partly };

// The painter's answer to what a control paints; only it knows its
// pictures' pixels.
class ControlPaints {
public:
    virtual ~ControlPaints() = default;
    virtual Paints paints(const Control& control) const = 0;
};

// A grid of 8-pixel tiles from a corner on whole tiles: what the index and
// the draw walk both cut the client area into.
struct TileGrid {
    static constexpr int shift = 3;
    static constexpr int size = 1 << shift;

    // Tiles from column0 to column1 and row0 to row1, bounds included;
    // empty when a first index exceeds its last.
    struct Span {
        int column0 = 0, column1 = -1, row0 = 0, row1 = -1;
        bool isEmpty() const { return column0 > column1 || row0 > row1; }
        int count() const { return isEmpty() ? 0 : (column1 - column0 + 1) * (row1 - row0 + 1); }
    };

    // The tiles over `bounds`, which must not be empty.
    static TileGrid over(const Rect& bounds);
    // The tiles that `rect` touches, and those that lie wholly inside it.
    Span touched(const Rect& rect) const { return tiles(rect, 0); }
    Span whole(const Rect& rect) const { return tiles(rect, size - 1); }
    Rect bounds() const { return {left, top, columns * size, rows * size}; }
    friend bool operator==(const TileGrid&, const TileGrid&) = default;

    int left = 0, top = 0, columns = 0, rows = 0;

private:
    // From the tile of the first pixel of `rect` on the grid, `in` pixels
    // further in, to that of its last, `in` pixels further back. Looked at
    // for every control a paint meets: inline.
    Span tiles(const Rect& rect, int in) const
    {
        const Rect grid = bounds();
        const std::int64_t l = std::max(rect.left, left), r = std::min(rect.right(), grid.right());
        const std::int64_t t = std::max(rect.top, top), b = std::min(rect.bottom(), grid.bottom());
        if (rect.isEmpty() || l >= r || t >= b)
            return {};
        return {int((l - left + in) >> shift), int((r - 1 - left - in) >> shift),
                int((t - top + in) >> shift), int((b - 1 - top - in) >> shift)};
    }
};

// One bit for each pixel of a rectangle: set where it is covered. Each
// 8 × 8 block of pixels from the corner has a bit too, set once covers have
// taken the whole block: where the field is covered many times over, most
// looks end there, at a word for each row of blocks instead of each row of
// pixels.
class PixelMask {
public:
    void reset(const Rect& bounds);
    // The blocks that `rect`, which lies within the bounds, touches:
    // columns, then rows. Over a tile grid's bounds, its tiles.
    TileGrid::Span blocks(const Rect& rect) const
    {
        const int x = rect.left - bounds_.left, y = rect.top - bounds_.top;
        return {x >> 3, (x + rect.width - 1) >> 3, y >> 3, (y + rect.height - 1) >> 3};
    }
    // Whether some pixel of `rect`, which lies within the bounds, is not;
    // `blocks` are the blocks it touches.
    bool anyOpen(const Rect& rect, const TileGrid::Span& blocks) const;
    bool anyOpen(const Rect& rect) const { return anyOpen(rect, blocks(rect)); }
    // The smallest rectangle holding every pixel of `rect` that is not.
    Rect openBox(const Rect& rect) const;
    void cover(const Rect& rect);

private:
    template <class Self, class Visit>
    static bool forEachWord(Self& self, const Rect& rect, Visit visit);

    Rect bounds_;
    std::size_t words_ = 0;
    std::vector<std::uint64_t> bits_;
    std::size_t blockWords_ = 0;
    std::vector<std::uint64_t> whole_; // by block
};

// What a painter keeps of a form's controls from paint to paint, so that a
// paint visits only the controls that may show.
//
// Settling and burying: a control that is not in the form's change list for
// `settleAfter` paints is settled: it is looked at again only once the list
// names it. A settled control is
// buried when the settled controls above it in the drawing order cover every
// pixel of it: it cannot show until one of them changes. A paint never visits
// a buried control, however many there are; it visits the settled controls
// that are not buried, and every control that is not settled (the moving
// ones), merged in drawing order. A settled control that changes moves
// again, and what it covered is looked at afresh: if a buried control lies
// under it (the index marks, by 8-pixel tile, where buried ones lie), every
// settled control is sorted out again; otherwise those beneath it that show
// only widen their boxes by what it uncovered.
//
// One index serves one form and one painter, and takes the form's change
// list at each update. An index that finds that the list was taken or
// cleared since its own last update starts again.
class ControlIndex {
public:
    // Paints after which an unchanged control counts as settled.
    static constexpr int settleAfter = 3;

    explicit ControlIndex(const Form& form) : form_(form), takes_(form.takes()) {}
    ControlIndex(const ControlIndex&) = delete;
    ControlIndex& operator=(const ControlIndex&) = delete;

    const Form& form() const { return form_; }

    // Brings the index up to date with the form, once for each paint.
    // `area` is all that paints may reach (the client area); when it
    // changes, the index sorts its controls out again for the new one and
    // keeps memory for that one alone.
    void update(const ControlPaints& paints, const Rect& area);

    // Calls visit(control, paints, painted rectangle, shows) for each
    // control that may show, from the top of the drawing order down, until
    // a call returns false, as the controls were at the last update (what
    // they paint is what the ControlPaints given to it answered). For a
    // settled control, `shows` is a box that holds every pixel of it that
    // settled controls above leave uncovered (what lies outside it is
    // covered by controls that the walk visits too); for a moving one it is
    // null. The walk reads the index alone, not the controls.
    template <class PaintsOf, class Visit>
    void walkDown(const PaintsOf& /* as given to update() */, Visit visit) const
    {
        auto moving = moving_.rbegin();
        auto shown = shown_.rbegin();
        while (moving != moving_.rend() || shown != shown_.rend()) {
            bool more;
            if (shown == shown_.rend() || (moving != moving_.rend() && moving->z > shown->z)) {
                more =
                    visit(*moving->control, moving->paints, moving->rect, static_cast<const Rect*>(nullptr));
                ++moving;
            } else {
                more = visit(*shown->control, shown->paints, shown->rect, &shown->shows);
                ++shown;
            }
            if (!more)
                return;
        }
    }

private:
    struct Moving {
        const Control* control = nullptr;
        int z = 0;                 // place in the drawing order
        std::uint32_t changed = 0; // the update at which it last changed
        // What it covered and painted then: the walk reads these, not the
        // control, so that a paint looks at each moving control once.
        Rect rect;
        Paints paints = Paints::Nothing;
    };
    struct Settled {
        const Control* control = nullptr;
        int z = 0;
        Rect rect;
        // A box holding the pixels of it that settled controls above leave
        // uncovered: the smallest one when sorted out, grown by what a
        // control above uncovered when it changed since.
        Rect shows;
        Paints paints = Paints::Nothing;
    };
    // Looked at for every moving control at every paint: inline.
    Moving moving(const Control& control, const ControlPaints& paints) const
    {
        return {&control, control.drawIndex(), updates_, control.paintedRect(), paints.paints(control)};
    }

    bool anyBuried(const TileGrid::Span& tiles) const;

    // Puts in shown_ those of `candidates` (from the top down) that show
    // some pixel past the settled ones above them.
    void sortOut(const std::vector<Settled>& candidates, const ControlPaints& paints);

    // Where the index keeps each control, by place in the drawing order:
    // its place among the moving ones, or `still` for a settled one.
    static constexpr std::int32_t still = -1;

    const Form& form_;
    std::uint64_t takes_;        // the form's count of takes after the index's own last one
    std::uint32_t updates_ = 0;  // a count of updates, modulo 2^32
    std::vector<Change> taken_;  // the change list it took last
    std::vector<Moving> moving_; // in drawing order
    std::vector<Settled> shown_; // settled and not buried, in drawing order
    std::vector<std::int32_t> place_;
    std::size_t known_ = 0; // controls of the drawing order seen so far
    TileGrid grid_;         // over the client area given to the last update
    PixelMask covered_;     // by settled controls, while sorting them out
    // A bit for each tile: set where a settled control lies buried.
    std::vector<std::uint64_t> buried_;
    std::size_t buriedWords() const { return (std::size_t(grid_.columns) + 63) / 64; } // a row's
};

// What a paint of an area draws, worked out by one walk of the index from
// the top of the drawing order down. Pictures, shapes and labels are opaque:
// a control that the controls drawn over it cover whole within the area is
// left out, and each control is drawn only within its clips, where some of
// it may still show; the form's colour only where no control covers it.
// Drawing each listed control whole within the area, in order, gives the
// same picture, for a painter that clips to one area at a time.
struct DrawList {
    struct Draw {
        const Control* control = nullptr;
        std::size_t firstClip = 0, endClip = 0; // its part of `clips`
    };
    std::vector<Rect> background; // where the form's colour shows
    std::vector<Draw> draws;      // in drawing order
    // Within the area and the control's painted rectangle; those of the
    // draws later in drawing order come first.
    std::vector<Rect> clips;

    std::span<const Rect> clipsOf(const Draw& draw) const
    {
        return {clips.data() + draw.firstClip, draw.endClip - draw.firstClip};
    }
    // The controls that show in one rectangle of the area, in drawing
    // order: drawn whole over the form's colour and clipped to it, they
    // paint it as the list does.
    std::vector<const Control*> controlsIn(const Rect& rect) const;
    // Where a listed control shows: its clips less those of the draws over
    // it, opaque ones.
    std::vector<Rect> shownOf(const Draw& draw) const;
};

// The walk behind a draw list: the area cut into 8-pixel tiles, each open
// while what it shows is still to be decided. A tile outside the area, or
// wholly under a control drawn so far, is closed; a control that touches no
// open tile is left out.
class DrawWalk {
public:
    explicit DrawWalk(std::span<const Rect> area);

    // One control met on the way down, as ControlIndex::walkDown hands it
    // over; false once every tile is closed. Most controls a paint meets lie
    // under others and touch no open tile: that look is inline.
    [[gnu::always_inline]] bool visit(const Control& control, Paints what, const Rect& rect,
                                      const Rect* shows)
    {
        if (what == Paints::Nothing)
            return true;
        const Span span = grid_.touched(rect);
        if (span.isEmpty())
            return true;
        const auto [first, last] = openRows(span);
        return first > last || draw(control, what, rect, shows, span, first, last);
    }
    DrawList finish();

private:
    using Span = TileGrid::Span;
    static constexpr int size = TileGrid::size;
    // A control that touches this many tiles or more is clipped to the
    // tiles still open when the walk met it; a smaller one to the rows of
    // tiles that held an open tile then.
    static constexpr int clippedTiles = 64;

    // The first and the last row of these tiles that holds an open one;
    // first > last when none does. Looked at for every control a paint
    // meets: inline, each row's words and masks worked out once.
    [[gnu::always_inline]] std::pair<int, int> openRows(const Span& s) const
    {
        const std::size_t w0 = std::size_t(s.column0) >> 6, w1 = std::size_t(s.column1) >> 6;
        const std::uint64_t first = ~std::uint64_t{0} << (s.column0 & 63);
        const std::uint64_t last = ~std::uint64_t{0} >> (63 - (s.column1 & 63));
        const std::size_t stride = std::size_t(words_);
        const std::uint64_t* const rows = open_.data();
        int top = s.row0, bottom = s.row1;
        if (w0 == w1) {
            // The common case: a control within one word's columns.
            const std::uint64_t* word = rows + w0;
            const std::uint64_t mask = first & last;
            while (top <= bottom && !(word[std::size_t(top) * stride] & mask))
                ++top;
            while (bottom > top && !(word[std::size_t(bottom) * stride] & mask))
                --bottom;
            return {top, bottom};
        }
        const auto open = [&](int row) {
            const std::uint64_t* words = rows + std::size_t(row) * stride;
            if ((words[w0] & first) || (words[w1] & last))
                return true;
            for (std::size_t w = w0 + 1; w < w1; ++w)
                if (words[w])
                    return true;
            return false;
        };
        while (top <= bottom && !open(top))
            ++top;
        while (bottom > top && !open(bottom))
            --bottom;
        return {top, bottom};
    }
    // Lists a control that shows in the open tiles of rows first to last.
    bool draw(const Control& control, Paints what, const Rect& rect, const Rect* shows, const Span& span,
              int first, int last);
    int nextTile(int row, int from, int end, bool open) const;
    void closeUnder(const Rect& rect);
    // Adds to `out` each run of open tiles among these, cut to the area's
    // rectangles and to `within`.
    void addOpen(const Span& s, const Rect& within, std::vector<Rect>& out) const;

    std::vector<Rect> area_;
    TileGrid grid_;
    int words_ = 0; // a row's
    std::vector<std::uint64_t> open_;
    int openWords_ = 0; // the words of open_ with a tile still open
    DrawList list_;     // from the top down until finish()
};

// What a paint of `area` (disjoint rectangles) draws now. `paints` is the
// painter's ControlPaints, as for ControlIndex::walkDown.
template <class PaintsOf>
DrawList drawList(const ControlIndex& index, const PaintsOf& paints, std::span<const Rect> area)
{
    DrawWalk walk(area);
    // Inline at both of walkDown's calls: left as a call, it was one more
    // call for each of the tens of thousands of controls a frame passes over.
    index.walkDown(
        paints, [&](const Control& control, Paints what, const Rect& rect, const Rect* shows)
                    __attribute__((always_inline)) { return walk.visit(control, what, rect, shows); });
    return walk.finish();
}

// The same for a single paint, from the form's controls as they are: the
// change list is left to the painter that keeps up with the form.
inline DrawList drawList(const Form& form, const ControlPaints& paints, std::span<const Rect> area)
{
    DrawWalk walk(area);
    const std::vector<Control*>& order = form.drawOrder();
    for (std::size_t z = order.size(); z-- > 0;)
        if (!walk.visit(*order[z], paints.paints(*order[z]), order[z]->paintedRect(), nullptr))
            break;
    return walk.finish();
}

} // namespace scene
