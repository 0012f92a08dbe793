#include "web/canvas_painter.h"

#include "web/canvas.h"

#include <algorithm>

namespace web {

namespace {

// The squares of a grid over an area, each marked once covered.
class CoverageGrid {
public:
    CoverageGrid(const scene::Rect& area, int cell)
        : area_(area), cell_(cell), columns_((area.width + cell - 1) / cell),
          rows_((area.height + cell - 1) / cell), open_(std::size_t(columns_) * std::size_t(rows_)),
          covered_(open_, false)
    {
    }

    // Whether every square that `rect` (inside the area) touches is covered.
    bool hides(const scene::Rect& rect) const
    {
        const Span xs = touched(rect.left - area_.left, rect.width, columns_);
        const Span ys = touched(rect.top - area_.top, rect.height, rows_);
        for (int y = ys.first; y <= ys.last; ++y)
            for (int x = xs.first; x <= xs.last; ++x)
                if (!covered_[std::size_t(y) * std::size_t(columns_) + std::size_t(x)])
                    return false;
        return true;
    }

    // Marks the squares that `rect` (inside the area) covers completely.
    void cover(const scene::Rect& rect)
    {
        const Span xs = inside(rect.left - area_.left, rect.width, area_.width);
        const Span ys = inside(rect.top - area_.top, rect.height, area_.height);
        for (int y = ys.first; y <= ys.last; ++y)
            for (int x = xs.first; x <= xs.last; ++x) {
                const std::size_t square = std::size_t(y) * std::size_t(columns_) + std::size_t(x);
                if (!covered_[square]) {
                    covered_[square] = true;
                    --open_;
                }
            }
    }

    // Whether every square is covered.
    bool full() const { return open_ == 0; }

private:
    struct Span {
        int first;
        int last;
    };

    // Squares that the pixels [start, start + length) touch.
    Span touched(int start, int length, int count) const
    {
        return {start / cell_, std::min(count - 1, (start + length - 1) / cell_)};
    }

    // Squares lying wholly in [start, start + length); the last square of
    // the area ends at the area's edge.
    Span inside(int start, int length, int extent) const
    {
        const int end = start + length;
        const int first = (start + cell_ - 1) / cell_;
        int last = end / cell_ - 1;
        if (end == extent)
            last = (extent - 1) / cell_;
        return {first, last};
    }

    scene::Rect area_;
    int cell_;
    int columns_;
    int rows_;
    std::size_t open_; // squares not covered yet
    std::vector<bool> covered_;
};

int colorValue(scene::Color color)
{
    if (color.isBtnFace())
        return canvas::buttonFace;
    return (color.red() << 16) | (color.green() << 8) | color.blue();
}

} // namespace

scene::Paints PagePaints::paints(const scene::Control& control) const
{
    if (!control.Visible() || control.paintedRect().isEmpty())
        return scene::Paints::Nothing;
    return scene::Paints::Opaque;
}

std::vector<const scene::Control*> controlsToPaint(const scene::ControlIndex& index, const scene::Rect& area,
                                                   int cell)
{
    std::vector<const scene::Control*> shown;
    if (area.isEmpty())
        return shown;
    CoverageGrid grid(area, cell);
    // From the top down: what is drawn later covers what is drawn earlier.
    index.walkDown(PagePaints(), [&](const scene::Control& control, scene::Paints what,
                                     const scene::Rect& rect, const scene::Rect* shows) {
        if (what == scene::Paints::Nothing)
            return true;
        const scene::Rect part = rect.intersected(area);
        // Of a settled control, only its box that settled ones above leave
        // uncovered may show.
        const scene::Rect showing = shows ? shows->intersected(area) : part;
        if (showing.isEmpty() || grid.hides(showing))
            return true;
        shown.push_back(&control);
        if (what == scene::Paints::Opaque)
            grid.cover(part);
        return !grid.full();
    });
    std::reverse(shown.begin(), shown.end());
    return shown;
}

void CanvasPainter::updateIndex()
{
    const canvas::Size size = canvas::clientSize();
    index_.update(PagePaints(), {0, 0, size.width, size.height});
}

void CanvasPainter::paint(const scene::Rect& area)
{
    updateIndex();
    if (!area.isEmpty())
        paintControls(area, controlsToPaint(area));
}

void CanvasPainter::paintEvery(const scene::Rect& area) const
{
    std::vector<const scene::Control*> controls;
    for (const scene::Control* control : form_.drawOrder())
        if (control->Visible() && control->paintedRect().intersects(area))
            controls.push_back(control);
    if (!area.isEmpty())
        paintControls(area, controls);
}

void CanvasPainter::paintControls(const scene::Rect& area,
                                  const std::vector<const scene::Control*>& controls) const
{
    const int background = colorValue(form_.Color());
    canvas::beginArea(area.left, area.top, area.width, area.height, background);
    for (const scene::Control* control : controls) {
        const scene::Rect painted = control->paintedRect();
        switch (control->kind()) {
        case scene::ControlKind::Image: {
            const auto& image = static_cast<const scene::Image&>(*control);
            canvas::picture(static_cast<int>(image.Picture().info() - pictures_.data()), painted.left,
                            painted.top, painted.width, painted.height);
            break;
        }
        case scene::ControlKind::Shape: {
            const auto& shape = static_cast<const scene::Shape&>(*control);
            canvas::shape(painted.left, painted.top, painted.width, painted.height, colorValue(shape.Pen()),
                          colorValue(shape.Brush()));
            break;
        }
        case scene::ControlKind::Label: {
            const auto& label = static_cast<const scene::Label&>(*control);
            canvas::label(painted.left, painted.top, painted.width, painted.height, label.Caption(),
                          background);
            break;
        }
        }
    }
    canvas::endArea();
}

void CanvasPainter::paintDirty(scene::Form& form)
{
    updateIndex();
    const scene::DirtyRegion& dirty = form.dirty();
    const canvas::Size size = canvas::clientSize();
    const scene::Rect client{0, 0, size.width, size.height};
    if (dirty.coversAll()) {
        paintControls(client, controlsToPaint(client));
    } else {
        for (const scene::Rect& rect : dirty.rects())
            if (const scene::Rect area = rect.intersected(client); !area.isEmpty())
                paintControls(area, controlsToPaint(area));
    }
    form.clearDirty();
}

} // namespace web
