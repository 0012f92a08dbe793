#include "desktop/scene_painter.h"

#include "desktop/picture_store.h"
#include "scene/compose.h"
#include "scene/control_index.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QtMath>

#include <algorithm>
#include <cmath>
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

void paintLabel(QPainter& painter, const scene::Label& label, const scene::Form& form)
{
    const QRect bounds = toQRect(label.paintedRect());
    painter.fillRect(bounds, toQColor(form.Color()));
    painter.setPen(Qt::black);
    painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(label.Caption()));
}

// The image a painter's pixels end up in, where they can be set directly:
// a 32-bit image of a whole scale, painted through the raster engine with
// no transform but that scale and a move by whole pixels (an image, a
// pixmap, or a window's backing store, into which a widget's painter draws
// at the widget's place). Null for any other. `origin` is where the paint's
// (0, 0) lies in it, `scale` its pixels a layout pixel.
QImage* directImage(QPainter& painter, QPoint& origin, int& scale)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QTransform transform = painter.deviceTransform();
    const QPoint move(qRound(transform.dx()), qRound(transform.dy()));
    const qreal ratio = image->devicePixelRatio();
    if (ratio < 1 || ratio > 16 || ratio != std::floor(ratio) || transform.type() > QTransform::TxScale ||
        transform.m11() != ratio || transform.m22() != ratio ||
        QPointF(move) != QPointF(transform.dx(), transform.dy()) ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    origin = move;
    scale = int(ratio);
    return image;
}

// Copies `rect` of a frame of one pixel a layout pixel into `image`, each
// pixel a `scale` × `scale` block, the frame's (0, 0) at `origin`.
void scaleInto(const QImage& frame, QRect rect, QImage& image, QPoint origin, int scale)
{
    // Only what lies within the image.
    rect &=
        QRect(QPoint((-origin.x() + scale - 1) / scale, (-origin.y() + scale - 1) / scale),
              QPoint((image.width() - origin.x()) / scale - 1, (image.height() - origin.y()) / scale - 1));
    const std::size_t row = std::size_t(rect.width()) * std::size_t(scale) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y)) + rect.left();
        const int top = origin.y() + y * scale;
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(top)) + origin.x() +
                   std::ptrdiff_t(rect.left()) * scale;
        if (scale == 2) {
            // Two pixels at a time, which the compiler vectorises.
            for (int x = 0; x < rect.width(); ++x) {
                const std::uint64_t pair = std::uint64_t{from[x]} * 0x100000001u;
                std::memcpy(to + std::ptrdiff_t(x) * 2, &pair, sizeof pair);
            }
        } else {
            for (int x = 0; x < rect.width(); ++x)
                std::fill_n(to + std::ptrdiff_t(x) * scale, scale, from[x]);
        }
        for (int k = 1; k < scale; ++k)
            std::memcpy(image.scanLine(top + k) + (origin.x() + std::ptrdiff_t(rect.left()) * scale) * 4, to,
                        row);
    }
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

// The desktop's pixels: Qt's, the store's pictures, and each label's
// caption drawn once on the form's colour.
class ScenePainter::Pixels final : public scene::PixelSource {
public:
    // With `captions`, labels are composed with their captions; without,
    // on the form's colour alone.
    Pixels(ScenePainter& painter, const PictureStore& pictures, QRgb formColour, bool captions)
        : painter_(painter), pictures_(pictures), formColour_(formColour), captions_(captions)
    {
    }
    std::uint32_t pixel(scene::Color color) const override { return toQColor(color).rgb(); }
    scene::Pixmap picture(const scene::Image& image) const override
    {
        return pixmapOf(pictures_.image(image.Picture()));
    }
    scene::Pixmap caption(const scene::Label& label) override
    {
        return captions_ ? pixmapOf(painter_.labelImage(label, formColour_)) : scene::Pixmap{};
    }

private:
    static scene::Pixmap pixmapOf(const QImage& image)
    {
        return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.bytesPerLine() / 4,
                image.width(), image.height()};
    }
    ScenePainter& painter_;
    const PictureStore& pictures_;
    QRgb formColour_;
    bool captions_;
};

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
    const scene::SetPaints paints(pictures.set());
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
    // Composed in the device's own pixels where it has one a layout pixel;
    // else in a frame of the painter's own, put onto the device at its
    // scale, and each label's caption drawn over where it shows, at the
    // device's own resolution.
    QPoint origin;
    int scale = 1;
    QImage* image = bounds.left() < 0 || bounds.top() < 0 ? nullptr : directImage(painter, origin, scale);
    const bool own = !image || scale != 1;
    if (!own)
        frame_ = QImage();
    else if (frame_.size() != device.size())
        frame_ = QImage(device.size(), QImage::Format_RGB32);
    QImage& target = own ? frame_ : *image;
    composedSize_ = target.size();
    scene::Surface surface(reinterpret_cast<std::uint32_t*>(target.bits()), target.bytesPerLine() / 4,
                           target.width(), target.height(), own ? 0 : origin.x(), own ? 0 : origin.y(),
                           {device.x(), device.y(), device.width(), device.height()});
    Pixels source(*this, pictures, toQColor(form.Color()).rgb(), !own);
    scene::compose(surface, list, form.Color(), source);
    if (own)
        showFrame(painter, form, list, area, device, image, origin, scale);
}

void ScenePainter::showFrame(QPainter& painter, const scene::Form& form, const scene::DrawList& list,
                             const QRegion& area, const QRect& device, QImage* image, QPoint origin,
                             int scale)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& rect : area)
        if (image)
            scaleInto(frame_, rect & device, *image, origin, scale);
        else
            painter.drawImage(rect & device, frame_, rect & device);
    painter.setFont(formFont());
    for (const scene::DrawList::Draw& draw : list.draws)
        if (draw.control->kind() == scene::ControlKind::Label)
            for (const scene::Rect& shown : list.shownOf(draw)) {
                painter.setClipRect(toQRect(shown));
                paintLabel(painter, static_cast<const scene::Label&>(*draw.control), form);
            }
    painter.restore();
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
