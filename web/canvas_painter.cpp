#include "web/canvas_painter.h"

#include "scene/compose.h"
#include "web/canvas.h"

#include <algorithm>

namespace web {

namespace {

int colorValue(scene::Color color)
{
    if (color.isBtnFace())
        return canvas::buttonFace;
    return (color.red() << 16) | (color.green() << 8) | color.blue();
}

} // namespace

// The page's pixels: bytes red, green, blue, alpha, the pictures from the
// page's sheet; captions the page draws itself.
class CanvasPainter::Pixels final : public scene::PixelSource {
public:
    explicit Pixels(std::span<const scene::PictureInfo> set)
        : set_(set), buttonFace_(canvas::buttonFaceValue())
    {
    }

    std::uint32_t pixel(scene::Color color) const override
    {
        const int rgb = color.isBtnFace() ? buttonFace_ : colorValue(color);
        return 0xff000000u | std::uint32_t(rgb & 0xff) << 16 | std::uint32_t(rgb & 0xff00) |
               std::uint32_t(rgb >> 16 & 0xff);
    }
    scene::Pixmap picture(const scene::Image& image) const override
    {
        const std::ptrdiff_t key = scene::placeIn(image.Picture(), set_);
        const std::span<const scene::Pixmap> pictures = canvas::pictures();
        return key >= 0 && std::size_t(key) < pictures.size() ? pictures[std::size_t(key)] : scene::Pixmap{};
    }
    scene::Pixmap caption(const scene::Label&) override { return {}; }

private:
    std::span<const scene::PictureInfo> set_;
    int buttonFace_;
};

void CanvasPainter::show(const scene::DrawList& list, std::span<const scene::Rect> area)
{
    const canvas::Size size = canvas::clientSize();
    const scene::Rect client{0, 0, size.width, size.height};
    frame_.resize(std::size_t(std::max(0, size.width)) * std::size_t(std::max(0, size.height)));
    scene::Surface surface(frame_.data(), size.width, size.width, size.height, 0, 0, client);
    Pixels pixels(pictures_);
    scene::compose(surface, list, form_.Color(), pixels);
    for (const scene::Rect& rect : area)
        if (const scene::Rect part = rect.intersected(client); !part.isEmpty())
            canvas::show(frame_.data(), size.width, size.height, part.left, part.top, part.width,
                         part.height);
    // Captions over it, where their labels show.
    const int background = colorValue(form_.Color());
    for (const scene::DrawList::Draw& draw : list.draws) {
        if (draw.control->kind() != scene::ControlKind::Label)
            continue;
        const auto& label = static_cast<const scene::Label&>(*draw.control);
        const scene::Rect painted = label.paintedRect();
        for (const scene::Rect& shown : list.shownOf(draw))
            canvas::label(shown.left, shown.top, shown.width, shown.height, painted.left, painted.top,
                          label.Caption(), background);
    }
}

void CanvasPainter::paintFrame(std::span<const scene::Rect> area)
{
    const canvas::Size size = canvas::clientSize();
    index_.update(paints_, {0, 0, size.width, size.height});
    show(drawList(area), area);
}

void CanvasPainter::paint(const scene::Rect& area)
{
    if (area.isEmpty())
        paintFrame({});
    else
        paintFrame({&area, 1});
}

void CanvasPainter::paintEvery(const scene::Rect& area)
{
    // Listed from the top down, as a walk lists them: the clips of the
    // draws later in drawing order come first.
    scene::DrawList list;
    list.background.push_back(area);
    const std::vector<scene::Control*>& order = form_.drawOrder();
    for (std::size_t z = order.size(); z-- > 0;)
        if (const scene::Rect clip = order[z]->paintedRect().intersected(area);
            paints_.paints(*order[z]) != scene::Paints::Nothing && !clip.isEmpty()) {
            list.draws.push_back({order[z], list.clips.size(), list.clips.size() + 1});
            list.clips.push_back(clip);
        }
    std::reverse(list.draws.begin(), list.draws.end());
    show(list, {&area, 1});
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
