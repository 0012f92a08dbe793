#include "scene/control_index.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace scene {

void PixelMask::reset(const Rect& bounds)
{
    bounds_ = bounds;
    words_ = (std::size_t(std::max(bounds.width, 0)) + 63) / 64;
    bits_.assign(words_ * std::size_t(std::max(bounds.height, 0)), 0);
    bits_.shrink_to_fit(); // after a larger area, only what this one needs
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

bool PixelMask::anyOpen(const Rect& rect) const
{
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
}

ControlIndex::Tiles ControlIndex::touched(const Rect& rect) const
{
    const std::int64_t l = std::max(rect.left, grid_.left), r = std::min(rect.right(), grid_.right());
    const std::int64_t t = std::max(rect.top, grid_.top), b = std::min(rect.bottom(), grid_.bottom());
    if (rect.isEmpty() || l >= r || t >= b)
        return {};
    return {int((l - grid_.left) >> tileShift), int((r - 1 - grid_.left) >> tileShift),
            int((t - grid_.top) >> tileShift), int((b - 1 - grid_.top) >> tileShift)};
}

bool ControlIndex::anyBuried(const Tiles& tiles) const
{
    for (int row = tiles.row0; row <= tiles.row1; ++row)
        for (int column = tiles.column0; column <= tiles.column1; ++column)
            if (buried_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)])
                return true;
    return false;
}

void ControlIndex::update(const ControlPaints& paints, const Rect& area)
{
    const std::vector<Control*>& order = form_.drawOrder();
    bool rebuild = false;
    if (form_.watchNumber() != watch_) {
        // Another painter watched the form meanwhile: start again.
        watch_ = form_.startWatching();
        moving_.clear();
        shown_.clear();
        settled_.clear();
        known_ = 0;
    }
    settled_.resize(order.size(), 0);

    // Tiles over what paints may reach, and only that: a client area that
    // grows or shrinks is sorted out again for its new size.
    if (!area.isEmpty()) {
        const int left = area.left >> tileShift << tileShift, top = area.top >> tileShift << tileShift;
        Rect aligned{left, top, saturate(area.right() - left), saturate(area.bottom() - top)};
        aligned.width = (aligned.width + tileSize - 1) >> tileShift << tileShift;
        aligned.height = (aligned.height + tileSize - 1) >> tileShift << tileShift;
        if (aligned != grid_) {
            grid_ = aligned;
            columns_ = grid_.width >> tileShift;
            rows_ = grid_.height >> tileShift;
            rebuild = true;
        }
    }

    // Settled controls that changed move again.
    std::vector<Moving> demoted;
    for (const Control* control : form_.takeChanged()) {
        const int z = control->drawIndex();
        if (!settled_[std::size_t(z)])
            continue;
        settled_[std::size_t(z)] = 0;
        demoted.push_back(moving(*control));
        const auto at = std::lower_bound(shown_.begin(), shown_.end(), z,
                                         [](const Settled& settled, int place) { return settled.z < place; });
        if (at == shown_.end() || at->z != z)
            continue; // buried: it uncovers nothing
        // What it covered shows again; if a settled control is buried
        // there, only a look at every settled control finds it.
        rebuild = rebuild || anyBuried(touched(at->rect));
        if (at->paints == Paints::Opaque) {
            const Rect uncovered = at->rect.intersected(grid_);
            std::for_each(shown_.begin(), at, [&](Settled& below) {
                if (below.rect.intersects(uncovered))
                    below.shows = below.shows.united(below.rect.intersected(uncovered));
            });
        }
        shown_.erase(at);
    }

    // The moving ones: those unchanged for long enough settle.
    std::vector<Settled> settling;
    std::erase_if(moving_, [&](Moving& m) {
        const Control& control = *m.control;
        const Rect rect = control.paintedRect();
        if (rect != m.rect || control.Visible() != m.visible || pictureOf(control) != m.picture) {
            m = moving(control);
            return false;
        }
        if (++m.quiet < settleAfter)
            return false;
        settled_[std::size_t(m.z)] = 1;
        form_.watch(control);
        settling.push_back({&control, m.z, rect, {}, Paints::Nothing});
        return true;
    });
    if (!demoted.empty()) {
        std::sort(demoted.begin(), demoted.end(), [](const Moving& a, const Moving& b) { return a.z < b.z; });
        std::vector<Moving> merged;
        merged.reserve(moving_.size() + demoted.size());
        std::merge(moving_.begin(), moving_.end(), demoted.begin(), demoted.end(), std::back_inserter(merged),
                   [](const Moving& a, const Moving& b) { return a.z < b.z; });
        moving_ = std::move(merged);
    }

    // Controls new to the drawing order start moving.
    for (; known_ < order.size(); ++known_)
        moving_.push_back(moving(*order[known_]));

    if (rebuild) {
        std::vector<Settled> all;
        for (std::size_t z = order.size(); z-- > 0;)
            if (settled_[z])
                all.push_back({order[z], int(z), order[z]->paintedRect(), {}, Paints::Nothing});
        buried_.assign(std::size_t(columns_) * std::size_t(rows_), 0);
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
    covered_.reset(grid_);
    for (const Settled& candidate : candidates) {
        const Paints what = paints.paints(*candidate.control);
        const Rect rect = candidate.rect.intersected(grid_);
        if (what == Paints::Nothing || rect.isEmpty())
            continue;
        if (!covered_.anyOpen(rect)) {
            const Tiles tiles = touched(candidate.rect);
            for (int row = tiles.row0; row <= tiles.row1; ++row)
                for (int column = tiles.column0; column <= tiles.column1; ++column)
                    buried_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)] = 1;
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

} // namespace scene
