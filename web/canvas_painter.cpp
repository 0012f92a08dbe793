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
          rows_((area.height + cell - 1) / cell), covered_(std::size_t(columns_) * std::size_t(rows_), false)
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
            for (int x = xs.first; x <= xs.last; ++x)
                covered_[std::size_t(y) * std::size_t(columns_) + std::size_t(x)] = true;
    }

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
    std::vector<bool> covered_;
};

// The part that two rectangles share; empty if none.
scene::Rect intersection(const scene::Rect& a, const scene::Rect& b)
{
    if (!a.intersects(b))
        return {};
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    return {left, top, static_cast<int>(std::min(a.right(), b.right()) - left),
            static_cast<int>(std::min(a.bottom(), b.bottom()) - top)};
}

int colorValue(scene::Color color)
{
    if (color.isBtnFace())
        return canvas::buttonFace;
    return (color.red() << 16) | (color.green() << 8) | color.blue();
}

} // namespace

std::vector<const scene::Control*> controlsToPaint(const scene::Form& form, const scene::Rect& area, int cell)
{
    std::vector<const scene::Control*> shown;
    if (area.isEmpty())
        return shown;
    CoverageGrid grid(area, cell);
    // From the top down: what is drawn later covers what is drawn earlier.
    const std::vector<scene::Control*>& order = form.drawOrder();
    for (std::size_t i = order.size(); i-- > 0;) {
        const scene::Control* control = order[i];
        if (!control->Visible())
            continue;
        const scene::Rect part = intersection(control->paintedRect(), area);
        if (part.isEmpty() || grid.hides(part))
            continue;
        shown.push_back(control);
        grid.cover(part);
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

void CanvasPainter::paint(const scene::Rect& area) const
{
    if (!area.isEmpty())
        paintControls(area, controlsToPaint(form_, area));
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

void CanvasPainter::paintDirty(scene::Form& form) const
{
    const scene::DirtyRegion& dirty = form.dirty();
    if (dirty.coversAll()) {
        const canvas::Size size = canvas::clientSize();
        paint({0, 0, size.width, size.height});
    } else {
        for (const scene::Rect& rect : dirty.rects())
            paint(intersection(rect, {0, 0, canvas::clientSize().width, canvas::clientSize().height}));
    }
    form.clearDirty();
}

} // namespace web
