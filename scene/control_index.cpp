#include "scene/control_index.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

namespace scene {

namespace {

// Calls visit(word, mask) for each word of a bitmap of `stride` words a
// row that holds the bits of the columns and rows of `s`, with the mask of
// those columns in it; a column of words at a
// time, so that each mask is worked out once; until a call returns true.
// Returns whether one did. The span is a copy: no word written can then
// be one of its bounds, read again after each write.
template <class Word, class Visit>
bool forEachWordOf(Word* bits, std::size_t stride, const TileGrid::Span s, Visit visit)
{
    if (s.isEmpty())
        return false;
    const int w0 = s.column0 >> 6, w1 = s.column1 >> 6;
    for (int w = w0; w <= w1; ++w) {
        const std::uint64_t all = ~std::uint64_t{0};
        const std::uint64_t mask =
            (w == w0 ? all << (s.column0 & 63) : all) & (w == w1 ? all >> (63 - (s.column1 & 63)) : all);
        Word* word = bits + std::size_t(s.row0) * stride + std::size_t(w);
        for (int row = s.row0; row <= s.row1; ++row, word += stride)
            if (visit(*word, mask))
                return true;
    }
    return false;
}

} // namespace

void PixelMask::reset(const Rect& bounds)
{
    bounds_ = bounds;
    words_ = (std::size_t(std::max(bounds.width, 0)) + 63) / 64;
    bits_.assign(words_ * std::size_t(std::max(bounds.height, 0)), 0);
    bits_.shrink_to_fit(); // after a larger area, only what this one needs
    const std::size_t blockColumns = (std::size_t(std::max(bounds.width, 0)) + 7) / 8;
    blockWords_ = (blockColumns + 63) / 64;
    whole_.assign(blockWords_ * ((std::size_t(std::max(bounds.height, 0)) + 7) / 8), 0);
    whole_.shrink_to_fit();
}

// Calls visit(word, mask, left, y) for the words of each row of `rect`,
// from the top down: the mask of its pixels in the word, the client column
// of the word's first bit and the row's client y; until a call returns
// true, and returns whether one did.
template <class Self, class Visit>
bool PixelMask::forEachWord(Self& self, const Rect& rect, Visit visit)
{
    const int x0 = rect.left - self.bounds_.left, x1 = x0 + rect.width - 1;
    const int w0 = x0 >> 6, w1 = x1 >> 6;
    const std::uint64_t first = ~std::uint64_t{0} << (x0 & 63);
    const std::uint64_t last = ~std::uint64_t{0} >> (63 - (x1 & 63));
    const auto left = [&](int w) { return self.bounds_.left + w * 64; };
    auto* row = self.bits_.data() + std::size_t(rect.top - self.bounds_.top) * self.words_;
    for (int y = rect.top; y < rect.top + rect.height; ++y, row += self.words_) {
        if (w0 == w1) {
            if (visit(row[w0], first & last, left(w0), y))
                return true;
            continue;
        }
        if (visit(row[w0], first, left(w0), y) || visit(row[w1], last, left(w1), y))
            return true;
        for (int w = w0 + 1; w < w1; ++w)
            if (visit(row[w], ~std::uint64_t{0}, left(w), y))
                return true;
    }
    return false;
}

bool PixelMask::anyOpen(const Rect& rect, const TileGrid::Span& blocks) const
{
    if (!forEachWordOf(whole_.data(), blockWords_, blocks,
                       [](std::uint64_t word, std::uint64_t mask) { return (word & mask) != mask; }))
        return false; // every block it touches is covered whole
    return forEachWord(*this, rect,
                       [](std::uint64_t word, std::uint64_t mask, int, int) { return (~word & mask) != 0; });
}

Rect PixelMask::openBox(const Rect& rect) const
{
    // Bounds included, in client pixels.
    int left = rect.left + rect.width, right = rect.left - 1, top = -1, bottom = -1;
    forEachWord(*this, rect, [&](std::uint64_t word, std::uint64_t mask, int x, int y) {
        const std::uint64_t open = ~word & mask;
        if (open) {
            left = std::min(left, x + std::countr_zero(open));
            right = std::max(right, x + 63 - std::countl_zero(open));
            if (top < 0)
                top = y;
            bottom = y;
        }
        return false;
    });
    return top < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

void PixelMask::cover(const Rect& rect)
{
    forEachWord(*this, rect, [](std::uint64_t& word, std::uint64_t mask, int, int) {
        word |= mask;
        return false;
    });
    // The blocks it touches that are now covered whole, by it alone or
    // with the covers before it.
    const TileGrid::Span b = blocks(rect);
    const int columns = bounds_.width >> 3, rows = bounds_.height >> 3; // the blocks of 8 × 8 pixels
    for (int row = b.row0; row <= std::min(b.row1, rows - 1); ++row)
        for (int column = b.column0; column <= std::min(b.column1, columns - 1); ++column) {
            std::uint64_t& block = whole_[std::size_t(row) * blockWords_ + std::size_t(column >> 6)];
            const std::uint64_t bit = std::uint64_t{1} << (column & 63);
            if (block & bit)
                continue;
            const std::uint64_t* pixels =
                bits_.data() + std::size_t(row) * 8 * words_ + std::size_t(column >> 3);
            const int shift = (column & 7) * 8;
            bool all = true;
            for (int y = 0; y < 8 && all; ++y, pixels += words_)
                all = ((*pixels >> shift) & 0xFF) == 0xFF;
            if (all)
                block |= bit;
        }
}

TileGrid TileGrid::over(const Rect& bounds)
{
    const int left = bounds.left >> shift << shift, top = bounds.top >> shift << shift;
    return {left, top, int((bounds.right() - 1 - left) >> shift) + 1,
            int((bounds.bottom() - 1 - top) >> shift) + 1};
}

bool ControlIndex::anyBuried(const TileGrid::Span& tiles) const
{
    return forEachWordOf(buried_.data(), buriedWords(), tiles,
                         [](std::uint64_t word, std::uint64_t mask) { return (word & mask) != 0; });
}

void ControlIndex::update(const ControlPaints& paints, const Rect& area)
{
    const std::vector<Control*>& order = form_.drawOrder();
    ++updates_;
    bool rebuild = false;
    if (form_.takes() != takes_) {
        // Changes went elsewhere meanwhile: start again.
        moving_.clear();
        shown_.clear();
        place_.clear();
        known_ = 0;
    }
    place_.resize(order.size(), still);

    // Tiles over what paints may reach, and only that: a client area that
    // grows or shrinks is sorted out again for its new size.
    if (const TileGrid grid = area.isEmpty() ? grid_ : TileGrid::over(area); grid != grid_) {
        grid_ = grid;
        rebuild = true;
    }

    // Each control that changed is read once: a moving one is looked at
    // afresh, a settled one moves again.
    std::vector<Moving> demoted;
    std::size_t refreshed = 0; // moving ones that changed
    std::size_t moved = 0;     // settled ones not buried that move again
    form_.takeChanges(taken_, [&](const Change& change) {
        const Control& control = *change.control;
        const auto z = std::size_t(control.drawIndex());
        if (z >= known_)
            return; // new to the index: it starts moving below
        if (place_[z] != still) {
            Moving& m = moving_[std::size_t(place_[z])];
            m = moving(control, paints);
            ++refreshed;
            return;
        }
        place_[z] = 0; // moving: its place is given below
        demoted.push_back(moving(control, paints));
        if (rebuild)
            return; // every settled control is sorted out below anyway
        const auto at = std::lower_bound(shown_.begin(), shown_.end(), int(z),
                                         [](const Settled& settled, int place) { return settled.z < place; });
        if (at == shown_.end() || at->z != int(z))
            return; // buried: it uncovers nothing
        // What it covered shows again; if a settled control is buried
        // there, only a look at every settled control finds it.
        rebuild = rebuild || anyBuried(grid_.touched(at->rect));
        if (at->paints == Paints::Opaque) {
            const Rect uncovered = at->rect.intersected(grid_.bounds());
            std::for_each(shown_.begin(), at, [&](Settled& below) {
                if (below.rect.intersects(uncovered))
                    below.shows = below.shows.united(below.rect.intersected(uncovered));
            });
        }
        // Taken out once all are read: erased one at a time, the strike's
        // moved holes each shifted the whole list.
        at->control = nullptr;
        ++moved;
    });
    if (moved > 0)
        std::erase_if(shown_, [](const Settled& settled) { return settled.control == nullptr; });
    takes_ = form_.takes();

    // The moving ones: those unchanged for long enough settle (none
    // can when every one changed).
    std::vector<Settled> settling;
    if (refreshed < moving_.size())
        std::erase_if(moving_, [&](const Moving& m) {
            if (updates_ - m.changed < std::uint32_t{settleAfter})
                return false;
            place_[std::size_t(m.z)] = still;
            settling.push_back({m.control, m.z, m.rect, {}, Paints::Nothing});
            return true;
        });
    const bool reshuffled = !settling.empty() || !demoted.empty() || known_ < order.size();
    // Room once for all that moves now: after a strike, hundreds of
    // thousands of controls, each new page of which costs a fault.
    moving_.reserve(moving_.size() + demoted.size() + (order.size() - known_));
    if (!demoted.empty()) {
        const auto below = [](const Moving& a, const Moving& b) { return a.z < b.z; };
        if (!std::is_sorted(demoted.begin(), demoted.end(), below))
            std::sort(demoted.begin(), demoted.end(), below);
        // Merged in from the back, in place.
        std::size_t kept = moving_.size(), left = demoted.size();
        moving_.resize(kept + left);
        while (left > 0) {
            Moving& to = moving_[kept + left - 1];
            if (kept > 0 && below(demoted[left - 1], moving_[kept - 1]))
                to = moving_[--kept];
            else
                to = demoted[--left];
        }
    }

    // Controls new to the drawing order start moving.
    for (; known_ < order.size(); ++known_)
        moving_.push_back(moving(*order[known_], paints));
    if (reshuffled)
        for (std::size_t i = 0; i < moving_.size(); ++i)
            place_[std::size_t(moving_[i].z)] = std::int32_t(i);

    if (rebuild) {
        std::vector<Settled> all;
        for (std::size_t z = order.size(); z-- > 0;)
            if (place_[z] == still)
                all.push_back({order[z], int(z), order[z]->paintedRect(), {}, Paints::Nothing});
        buried_.assign(buriedWords() * std::size_t(grid_.rows), 0);
        buried_.shrink_to_fit();
        sortOut(all, paints);
    } else if (!settling.empty()) {
        std::vector<Settled> candidates;
        candidates.reserve(shown_.size() + settling.size());
        std::merge(shown_.rbegin(), shown_.rend(), settling.rbegin(), settling.rend(),
                   std::back_inserter(candidates),
                   [](const Settled& a, const Settled& b) { return a.z > b.z; });
        sortOut(candidates, paints);
    }
}

void ControlIndex::sortOut(const std::vector<Settled>& candidates, const ControlPaints& paints)
{
    shown_.clear();
    covered_.reset(grid_.bounds());
    for (const Settled& candidate : candidates) {
        const Paints what = paints.paints(*candidate.control);
        const Rect rect = candidate.rect.intersected(grid_.bounds());
        if (what == Paints::Nothing || rect.isEmpty())
            continue;
        // The mask lies over the grid: a rectangle's blocks are its tiles.
        const TileGrid::Span tiles = covered_.blocks(rect);
        if (!covered_.anyOpen(rect, tiles)) {
            forEachWordOf(buried_.data(), buriedWords(), tiles, [](std::uint64_t& word, std::uint64_t mask) {
                word |= mask;
                return false;
            });
            continue;
        }
        shown_.push_back(candidate);
        shown_.back().shows = covered_.openBox(rect);
        shown_.back().paints = what;
        if (what == Paints::Opaque)
            covered_.cover(rect);
    }
    std::reverse(shown_.begin(), shown_.end());
}

std::vector<const Control*> DrawList::controlsIn(const Rect& rect) const
{
    std::vector<const Control*> controls;
    for (const Draw& draw : draws) {
        const std::span<const Rect> parts = clipsOf(draw);
        if (std::any_of(parts.begin(), parts.end(), [&](const Rect& clip) { return rect.contains(clip); }))
            controls.push_back(draw.control);
    }
    return controls;
}

std::vector<Rect> DrawList::shownOf(const Draw& draw) const
{
    std::vector<Rect> shown(clips.begin() + std::ptrdiff_t(draw.firstClip),
                            clips.begin() + std::ptrdiff_t(draw.endClip));
    Rect bounds;
    for (const Rect& clip : shown)
        bounds = bounds.united(clip);
    std::vector<Rect> left;
    for (std::size_t c = 0; c < draw.firstClip && !shown.empty(); ++c) {
        const Rect& over = clips[c];
        if (!over.intersects(bounds))
            continue;
        left.clear();
        for (const Rect& piece : shown) {
            const Rect cut = piece.intersected(over);
            if (cut.isEmpty()) {
                left.push_back(piece);
                continue;
            }
            // What lies above, below, and to either side of the cut.
            for (const Rect& rest :
                 {Rect{piece.left, piece.top, piece.width, cut.top - piece.top},
                  Rect{piece.left, int(cut.bottom()), piece.width, int(piece.bottom() - cut.bottom())},
                  Rect{piece.left, cut.top, cut.left - piece.left, cut.height},
                  Rect{int(cut.right()), cut.top, int(piece.right() - cut.right()), cut.height}})
                if (!rest.isEmpty())
                    left.push_back(rest);
        }
        shown.swap(left);
    }
    return shown;
}

DrawWalk::DrawWalk(std::span<const Rect> area)
{
    Rect bounds;
    for (const Rect& rect : area)
        if (!rect.isEmpty()) {
            area_.push_back(rect);
            bounds = bounds.united(rect);
        }
    if (area_.empty())
        return;
    grid_ = TileGrid::over(bounds);
    words_ = (grid_.columns + 63) / 64;
    open_.assign(std::size_t(words_) * std::size_t(grid_.rows), 0);
    for (const Rect& rect : area_) {
        forEachWordOf(open_.data(), std::size_t(words_), grid_.touched(rect),
                      [](std::uint64_t& word, std::uint64_t mask) {
                          word |= mask;
                          return false;
                      });
    }
    openWords_ = int(std::count_if(open_.begin(), open_.end(), [](std::uint64_t word) { return word != 0; }));
}

// The first column from `from` to `end` (excluded) of `row` whose tile is
// open, or closed; `end` if none.
int DrawWalk::nextTile(int row, int from, int end, bool open) const
{
    const std::uint64_t* words = open_.data() + std::size_t(row) * std::size_t(words_);
    for (int w = from >> 6; w < words_ && w * 64 < end; ++w) {
        std::uint64_t bits = open ? words[w] : ~words[w];
        if (w == from >> 6)
            bits &= ~std::uint64_t{0} << (from & 63);
        if (bits)
            return std::min(end, w * 64 + std::countr_zero(bits));
    }
    return end;
}

void DrawWalk::closeUnder(const Rect& rect)
{
    forEachWordOf(open_.data(), std::size_t(words_), grid_.whole(rect),
                  [&](std::uint64_t& word, std::uint64_t mask) {
                      if (word != 0 && (word & ~mask) == 0)
                          --openWords_;
                      word &= ~mask;
                      return false;
                  });
}

void DrawWalk::addOpen(const Span& s, const Rect& within, std::vector<Rect>& out) const
{
    const int end = s.column1 + 1;
    for (int row = s.row0; row <= s.row1; ++row)
        for (int start = nextTile(row, s.column0, end, true); start < end;) {
            const int stop = nextTile(row, start, end, false);
            const Rect run =
                Rect{grid_.left + start * size, grid_.top + row * size, (stop - start) * size, size}
                    .intersected(within);
            for (const Rect& rect : area_)
                if (const Rect part = run.intersected(rect); !part.isEmpty())
                    out.push_back(part);
            start = nextTile(row, stop, end, true);
        }
}

bool DrawWalk::draw(const Control& control, Paints what, const Rect& rect, const Rect* shows,
                    const Span& span, int first, int last)
{
    DrawList::Draw draw{&control, list_.clips.size(), 0};
    if (span.count() >= clippedTiles) {
        addOpen(span, rect, list_.clips);
    } else {
        // The rows of tiles through which it shows: most pictures are
        // partly covered by later ones, and drawn whole they wrote the
        // surface about five times over.
        Rect rows = Rect{grid_.left + span.column0 * size, grid_.top + first * size,
                         (span.column1 - span.column0 + 1) * size, (last - first + 1) * size}
                        .intersected(rect);
        if (shows)
            rows = rows.intersected(*shows);
        for (const Rect& part : area_)
            if (const Rect clip = part.intersected(rows); !clip.isEmpty())
                list_.clips.push_back(clip);
    }
    draw.endClip = list_.clips.size();
    list_.draws.push_back(draw);
    if (what == Paints::Opaque)
        closeUnder(rect);
    return openWords_ != 0;
}

DrawList DrawWalk::finish()
{
    // The form's colour shows where no control covers a whole tile.
    if (openWords_ != 0)
        addOpen({0, grid_.columns - 1, 0, grid_.rows - 1}, grid_.bounds(), list_.background);
    std::reverse(list_.draws.begin(), list_.draws.end());
    return std::move(list_);
}

} // namespace scene
