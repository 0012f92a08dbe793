#include "web/canvas_painter.h"

#include "web/canvas.h"

namespace web {

namespace {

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

void CanvasPainter::paintFrame(std::span<const scene::Rect> area)
{
    const canvas::Size size = canvas::clientSize();
    index_.update(PagePaints(), {0, 0, size.width, size.height});
    const scene::DrawList list = drawList(area);
    for (const scene::Rect& rect : area)
        paintControls(rect, list.controlsIn(rect));
}

void CanvasPainter::paint(const scene::Rect& area)
{
    if (area.isEmpty())
        paintFrame({});
    else
        paintFrame({&area, 1});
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
    const scene::DirtyRegion& dirty = form.dirty();
    const canvas::Size size = canvas::clientSize();
    const scene::Rect client{0, 0, size.width, size.height};
    std::vector<scene::Rect> area;
    if (dirty.coversAll())
        area.push_back(client);
    else
        for (const scene::Rect& rect : dirty.rects())
            if (const scene::Rect part = rect.intersected(client); !part.isEmpty())
                area.push_back(part);
    paintFrame(area);
    form.clearDirty();
}

} // namespace web
