#include "desktop/scene_painter.h"

#include "desktop/picture_store.h"
#include "scene/control_index.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace desktop {

QSize nominalClientSize(const scene::Form& form)
{
    return {
        std::max(0, form.Width() - 2 * NominalFrame::border),
        std::max(0, form.Height() - NominalFrame::border - NominalFrame::caption - NominalFrame::menuBar)};
}

QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    // Eight points on the 96 pixels per inch the layout is drawn for.
    font.setPixelSize(11);
#ifdef Q_OS_WIN
    // Off screen (the script driver, the tests) Qt draws text with FreeType,
    // which on Windows hints fully by default and elsewhere lightly: hint
    // lightly here too, so that a caption measures the same everywhere.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}

QColor toQColor(scene::Color color)
{
    if (color.isBtnFace())
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    return QColor(color.red(), color.green(), color.blue());
}

CaptionWidth::CaptionWidth()
    : metrics_(formFont()), counters_([exact = QFontMetricsF(formFont())](std::string_view text) {
          return exact.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
      })
{
}

int CaptionWidth::operator()(std::string_view caption) const
{
    // A counter's width as the layout rounds it: half a pixel up.
    if (const int width = counters_(caption); width >= 0)
        return width;
    return metrics_.horizontalAdvance(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

namespace {

QRect toQRect(const scene::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Past this share of the client area, a dirty region is repainted whole.
constexpr double wholeRepaintShare = 0.5;

void paintImage(QPainter& painter, const scene::Image& image, const PictureStore& pictures)
{
    const QPixmap& pixmap = pictures.pixmap(image.Picture());
    const scene::Rect painted = image.paintedRect();
    // Natural size from the top-left corner, cut off at the control's bounds.
    if (pixmap.isNull() || painted.isEmpty())
        return;
    // The whole picture, most often: the quicker call, a quarter cheaper.
    if (painted.width == image.Picture().width() && painted.height == image.Picture().height())
        painter.drawPixmap(QPoint(painted.left, painted.top), pixmap);
    else
        painter.drawPixmap(QPoint(painted.left, painted.top), pixmap,
                           QRect(0, 0, painted.width, painted.height));
}

void paintShape(QPainter& painter, const scene::Shape& shape)
{
    const QRect bounds = toQRect(shape.bounds());
    if (bounds.isEmpty())
        return;
    // Filled rectangles, not a stroked pen, so that the outline stays one
    // pixel of the layout at every device pixel ratio.
    painter.fillRect(bounds, toQColor(shape.Brush()));
    if (shape.Pen() == shape.Brush())
        return; // the outline would not show
    const QColor pen = toQColor(shape.Pen());
    painter.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), 1), pen);
    painter.fillRect(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1), pen);
    painter.fillRect(QRect(bounds.left(), bounds.top(), 1, bounds.height()), pen);
    painter.fillRect(QRect(bounds.right(), bounds.top(), 1, bounds.height()), pen);
}

void paintLabel(QPainter& painter, const scene::Label& label, const scene::Form& form)
{
    const QRect bounds = toQRect(label.paintedRect());
    painter.fillRect(bounds, toQColor(form.Color()));
    painter.setPen(Qt::black);
    painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(label.Caption()));
}

// What a control paints on the desktop: nothing when hidden, empty, or a
// picture the store does not hold; otherwise its whole rectangle, since the
// store's pictures are opaque.
class StorePaints final : public scene::ControlPaints {
public:
    explicit StorePaints(const PictureStore& pictures) : pictures_(pictures) {}

    scene::Paints paints(const scene::Control& control) const override
    {
        if (!control.Visible() || control.paintedRect().isEmpty())
            return scene::Paints::Nothing;
        if (control.kind() == scene::ControlKind::Image &&
            !pictures_.holds(static_cast<const scene::Image&>(control).Picture()))
            return scene::Paints::Nothing;
        return scene::Paints::Opaque;
    }

private:
    const PictureStore& pictures_;
};

// Draws a draw list with QPainter, for devices that are not drawn pixel for
// pixel (other scales, transformed painters).
void paintWithQPainter(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                       const scene::DrawList& list)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QColor formColour = toQColor(form.Color());
    for (const scene::Rect& rect : list.background)
        painter.fillRect(toQRect(rect), formColour);
    painter.setFont(formFont());
    for (const scene::DrawList::Draw& draw : list.draws)
        for (const scene::Rect& clip : list.clipsOf(draw)) {
            painter.setClipRect(toQRect(clip));
            switch (draw.control->kind()) {
            case scene::ControlKind::Image:
                paintImage(painter, static_cast<const scene::Image&>(*draw.control), pictures);
                break;
            case scene::ControlKind::Shape:
                paintShape(painter, static_cast<const scene::Shape&>(*draw.control));
                break;
            case scene::ControlKind::Label:
                paintLabel(painter, static_cast<const scene::Label&>(*draw.control), form);
                break;
            }
        }
    painter.restore();
}

// The pixels of an opaque 32-bit image written directly, in the paint's
// own coordinates: opaque pictures are copied row by row and filled
// rectangles are set, exactly as QPainter sets those pixels, with none of
// its per-call work.
class Pixels {
public:
    // `origin` is where the paint's (0, 0) lies in the image; nothing is
    // written outside `within`.
    Pixels(QImage& image, QPoint origin, const QRect& within)
        : stride_(image.bytesPerLine() / 4), bits_(reinterpret_cast<std::uint32_t*>(image.bits()) +
                                                   std::ptrdiff_t(origin.y()) * stride_ + origin.x()),
          rect_(scene::Rect{-origin.x(), -origin.y(), image.width(), image.height()}.intersected(
              {within.x(), within.y(), within.width(), within.height()}))
    {
    }

    void fill(const scene::Rect& rect, QRgb colour)
    {
        const scene::Rect r = rect.intersected(rect_);
        if (r.isEmpty())
            return;
        // One row set pixel by pixel, the others copied from it: the
        // library's copy is vectorised at every optimisation level.
        std::uint32_t* first = bits_ + std::ptrdiff_t(r.top) * stride_ + r.left;
        std::fill_n(first, r.width, colour);
        for (std::uint32_t* row = first + stride_; row < first + std::ptrdiff_t(r.height) * stride_;
             row += stride_)
            std::memcpy(row, first, std::size_t(r.width) * 4);
    }

    // Copies `source` with its top-left corner at (left, top), within `clip`.
    void copy(const QImage& source, int left, int top, const scene::Rect& clip)
    {
        const scene::Rect r =
            scene::Rect{left, top, source.width(), source.height()}.intersected(clip).intersected(rect_);
        if (r.isEmpty())
            return;
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constBits());
        const std::ptrdiff_t fromStride = source.bytesPerLine() / 4;
        std::uint32_t* to = bits_ + std::ptrdiff_t(r.top) * stride_ + r.left;
        from += std::ptrdiff_t(r.top - top) * fromStride + (r.left - left);
        // A whole row of a 32-pixel picture, the trophies' and susliks'
        // width, as one copy of a known size the compiler does inline.
        if (r.width == 32) {
            for (int y = 0; y < r.height; ++y, to += stride_, from += fromStride)
                std::memcpy(to, from, std::size_t{32} * 4);
            return;
        }
        for (int y = 0; y < r.height; ++y, to += stride_, from += fromStride)
            std::memcpy(to, from, std::size_t(r.width) * 4);
    }

private:
    std::ptrdiff_t stride_;
    std::uint32_t* bits_;
    scene::Rect rect_;
};

// The image a painter's pixels end up in, where they can be set directly:
// a 32-bit image at scale 1 painted through the raster engine with no
// transform but a move by whole pixels (an image, a pixmap, or a window's
// backing store, into which a widget's painter draws at the widget's
// place). Null for any other.
QImage* directImage(QPainter& painter, QPoint& origin)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QTransform transform = painter.deviceTransform();
    const QPoint move(qRound(transform.dx()), qRound(transform.dy()));
    if (image->devicePixelRatio() != 1.0 || transform.type() > QTransform::TxTranslate ||
        QPointF(move) != QPointF(transform.dx(), transform.dy()) ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    origin = move;
    return image;
}

// The painter's device in its own coordinates: a widget counts in layout
// pixels, an image or a pixmap in device pixels.
QRect deviceRect(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return {};
    const bool pixels = device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap;
    const qreal scale = pixels ? device->devicePixelRatioF() : 1.0;
    return {0, 0, qCeil(device->width() / scale), qCeil(device->height() / scale)};
}

} // namespace

QRegion repaintRegion(const scene::DirtyRegion& dirty, const QRect& client)
{
    if (dirty.coversAll())
        return client;
    QRegion region;
    for (const scene::Rect& rect : dirty.rects())
        region += toQRect(rect).intersected(client);
    std::int64_t area = 0;
    for (const QRect& rect : region)
        area += std::int64_t{rect.width()} * rect.height();
    if (double(area) >= wholeRepaintShare * double(std::int64_t{client.width()} * client.height()))
        return client;
    return region;
}

const QImage& ScenePainter::labelImage(const scene::Label& label, QRgb colour)
{
    LabelImage& known = labels_[&label];
    const scene::Rect bounds = label.paintedRect();
    if (known.image.isNull() || known.caption != label.Caption() || known.colour != colour ||
        known.image.size() != QSize(bounds.width, bounds.height)) {
        known.caption = label.Caption();
        known.colour = colour;
        known.image = QImage(bounds.width, bounds.height, QImage::Format_RGB32);
        known.image.fill(colour);
        QPainter painter(&known.image);
        painter.setFont(formFont());
        painter.setPen(Qt::black);
        painter.drawText(known.image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(label.Caption()));
    }
    return known.image;
}

void ScenePainter::paint(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                         const QRegion& area)
{
    draw(painter, form, pictures, area, true);
}

void ScenePainter::paintOnce(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                             const QRegion& area)
{
    draw(painter, form, pictures, area, false);
}

void ScenePainter::draw(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                        const QRegion& area, bool keepUp)
{
    if (area.isEmpty())
        return;
    const StorePaints paints(pictures);
    const QRect bounds = area.boundingRect();
    const QRect device = deviceRect(painter);
    std::vector<scene::Rect> areaRects;
    for (const QRect& rect : area)
        areaRects.push_back({rect.x(), rect.y(), rect.width(), rect.height()});
    scene::DrawList list;
    if (keepUp) {
        if (!index_ || &index_->form() != &form)
            index_ = std::make_unique<scene::ControlIndex>(form);
        // What is kept follows the device: a window made large and then
        // small again keeps the memory of its present size only.
        const QRect client = device.united(bounds);
        index_->update(paints, {client.x(), client.y(), client.width(), client.height()});
        list = scene::drawList(*index_, paints, areaRects);
    } else {
        list = scene::drawList(form, paints, areaRects);
    }
    QPoint origin;
    QImage* image = bounds.left() < 0 || bounds.top() < 0 ? nullptr : directImage(painter, origin);
    if (!image) {
        composedSize_ = QSize();
        paintWithQPainter(painter, form, pictures, list);
        return;
    }

    // Composed in the device's own pixels: every pixel of the area is set
    // afresh, the form's colour where no control shows.
    composedSize_ = image->size();
    Pixels pixels(*image, origin, device);
    const QRgb formColour = toQColor(form.Color()).rgb();
    for (const scene::Rect& rect : list.background)
        pixels.fill(rect, formColour);
    for (const scene::DrawList::Draw& draw : list.draws) {
        const scene::Control& control = *draw.control;
        const scene::Rect painted = control.paintedRect();
        switch (control.kind()) {
        case scene::ControlKind::Image: {
            const QImage& picture = pictures.image(static_cast<const scene::Image&>(control).Picture());
            for (const scene::Rect& clip : list.clipsOf(draw))
                pixels.copy(picture, painted.left, painted.top, clip);
            break;
        }
        case scene::ControlKind::Shape: {
            const auto& shape = static_cast<const scene::Shape&>(control);
            const QRgb brush = toQColor(shape.Brush()).rgb();
            const QRgb pen = toQColor(shape.Pen()).rgb();
            const int right = painted.left + painted.width - 1, bottom = painted.top + painted.height - 1;
            for (const scene::Rect& clip : list.clipsOf(draw)) {
                pixels.fill(clip, brush);
                if (pen == brush)
                    continue;
                for (const scene::Rect& edge : {scene::Rect{painted.left, painted.top, painted.width, 1},
                                                scene::Rect{painted.left, bottom, painted.width, 1},
                                                scene::Rect{painted.left, painted.top, 1, painted.height},
                                                scene::Rect{right, painted.top, 1, painted.height}})
                    pixels.fill(edge.intersected(clip), pen);
            }
            break;
        }
        case scene::ControlKind::Label: {
            const QImage& caption = labelImage(static_cast<const scene::Label&>(control), formColour);
            for (const scene::Rect& clip : list.clipsOf(draw))
                pixels.copy(caption, painted.left, painted.top, clip);
            break;
        }
        }
    }
}

ScenePainter::ScenePainter() = default;
ScenePainter::~ScenePainter() = default;

void paintScene(QPainter& painter, const scene::Form& form, const PictureStore& pictures, const QRegion& area)
{
    ScenePainter().paintOnce(painter, form, pictures, area);
}

QImage renderScene(const scene::Form& form, const PictureStore& pictures, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintScene(painter, form, pictures, QRect(QPoint(0, 0), size));
    return image;
}

} // namespace desktop
