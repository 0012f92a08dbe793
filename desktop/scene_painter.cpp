#include "desktop/scene_painter.h"

#include "desktop/picture_store.h"
#include "scene/control_index.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QtMath>

#include <algorithm>
#include <bit>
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

CaptionWidth::CaptionWidth() : metrics_(formFont())
{
    const QFontMetricsF exact(formFont());
    const auto fixed = [&](const QString& text) { return qRound(exact.horizontalAdvance(text) * 64); };
    std::vector<int> advances;
    for (const char c : counterCharacters)
        advances.push_back(fixed(QString(QChar(c))));
    // Two characters together must be exactly as wide as each alone.
    for (std::size_t a = 0; a < counterCharacters.size(); ++a)
        for (std::size_t b = 0; b < counterCharacters.size(); ++b)
            if (fixed(QString(QChar(counterCharacters[a])) + QChar(counterCharacters[b])) !=
                advances[a] + advances[b])
                return;
    advances_ = std::move(advances);
}

int CaptionWidth::operator()(std::string_view caption) const
{
    if (!advances_.empty() && !caption.empty()) {
        std::int64_t sum = 0;
        bool counter = true;
        for (const char c : caption) {
            const std::size_t at = counterCharacters.find(c);
            if (at == std::string_view::npos) {
                counter = false;
                break;
            }
            sum += advances_[at];
        }
        // Rounded as the layout rounds its width: half a pixel up.
        if (counter)
            return static_cast<int>((sum + 32) >> 6);
    }
    return metrics_.horizontalAdvance(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

namespace {

QRect toQRect(const scene::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Past this share of the client area, a dirty region is repainted whole.
constexpr double wholeRepaintShare = 0.5;

// The client area cut into square tiles, each open while what it shows is
// still to be decided: a tile that lies outside the area being painted, or
// wholly under a control met so far (walking from the top of the drawing
// order down), is closed. A control that touches no open tile is hidden.
class Tiles {
public:
    static constexpr int shift = 3; // 8-pixel tiles
    static constexpr int size = 1 << shift;

    // Tiles from column0 to column1 and row0 to row1, bounds included;
    // empty when a first index exceeds its last.
    struct Span {
        int column0 = 0, column1 = -1, row0 = 0, row1 = -1;
        bool isEmpty() const { return column0 > column1 || row0 > row1; }
        int count() const { return isEmpty() ? 0 : (column1 - column0 + 1) * (row1 - row0 + 1); }
    };

    explicit Tiles(const QRegion& area)
    {
        const QRect bounds = area.boundingRect();
        left_ = bounds.left() >> shift << shift;
        top_ = bounds.top() >> shift << shift;
        columns_ = ((bounds.right() - left_) >> shift) + 1;
        rows_ = ((bounds.bottom() - top_) >> shift) + 1;
        right_ = left_ + std::int64_t{columns_} * size;
        bottom_ = top_ + std::int64_t{rows_} * size;
        words_ = (columns_ + 63) / 64;
        open_.assign(std::size_t(words_) * std::size_t(rows_), 0);
        for (const QRect& rect : area) {
            const Span s = touched({rect.x(), rect.y(), rect.width(), rect.height()});
            for (int row = s.row0; row <= s.row1; ++row)
                forEachWord(row, s.column0, s.column1, [](std::uint64_t& word, std::uint64_t mask, int) {
                    word |= mask;
                    return false;
                });
        }
        blockColumns_ = (columns_ + blockTiles - 1) / blockTiles;
        blocks_.assign(std::size_t(blockColumns_) * std::size_t((rows_ + blockTiles - 1) / blockTiles), 0);
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column)
                if (isOpen(row, column)) {
                    ++openCount_;
                    ++block(row, column);
                }
    }

    bool allClosed() const { return openCount_ == 0; }

    // The tiles a rectangle touches.
    Span touched(const scene::Rect& rect) const
    {
        const std::int64_t l = std::max<std::int64_t>(rect.left, left_), r = std::min(rect.right(), right_);
        const std::int64_t t = std::max<std::int64_t>(rect.top, top_), b = std::min(rect.bottom(), bottom_);
        if (rect.isEmpty() || l >= r || t >= b)
            return {};
        return {int((l - left_) >> shift), int((r - 1 - left_) >> shift), int((t - top_) >> shift),
                int((b - 1 - top_) >> shift)};
    }

    // Whether at least one of these tiles is open. Most hidden controls
    // lie in blocks of tiles that are closed whole, which is one look each.
    bool anyOpen(const Span& s) const
    {
        const int br0 = s.row0 / blockTiles, br1 = s.row1 / blockTiles;
        const int bc0 = s.column0 / blockTiles, bc1 = s.column1 / blockTiles;
        const int* blocks = blocks_.data();
        const std::size_t stride = std::size_t(blockColumns_);
        bool anyBlock = false;
        if (br1 - br0 <= 1 && bc1 - bc0 <= 1) {
            // A small control: at most four blocks, looked at without a loop.
            anyBlock =
                (blocks[br0 * stride + std::size_t(bc0)] | blocks[br0 * stride + std::size_t(bc1)] |
                 blocks[br1 * stride + std::size_t(bc0)] | blocks[br1 * stride + std::size_t(bc1)]) != 0;
        } else {
            for (int row = br0; row <= br1 && !anyBlock; ++row)
                for (int column = bc0; column <= bc1 && !anyBlock; ++column)
                    anyBlock = blocks[std::size_t(row) * stride + std::size_t(column)] != 0;
        }
        if (!anyBlock)
            return false;
        for (int row = s.row0; row <= s.row1; ++row)
            if (rowOpen(row, s.column0, s.column1))
                return true;
        return false;
    }

    // Whether a tile of `row` from column0 to column1 is open.
    bool rowOpen(int row, int column0, int column1) const
    {
        const int w0 = column0 >> 6, w1 = column1 >> 6;
        const std::uint64_t first = ~std::uint64_t{0} << (column0 & 63);
        const std::uint64_t last = ~std::uint64_t{0} >> (63 - (column1 & 63));
        const std::uint64_t* words = open_.data() + std::size_t(row) * std::size_t(words_);
        if (w0 == w1)
            return (words[w0] & first & last) != 0;
        if ((words[w0] & first) || (words[w1] & last))
            return true;
        for (int w = w0 + 1; w < w1; ++w)
            if (words[w])
                return true;
        return false;
    }

    // The client rows of the tile rows of `s` that hold an open tile, from
    // the first such row to the last (none if every tile is closed).
    QRect openRows(const Span& s) const
    {
        int first = s.row0, last = s.row1;
        while (first <= last && !rowOpen(first, s.column0, s.column1))
            ++first;
        while (last > first && !rowOpen(last, s.column0, s.column1))
            --last;
        return {left_ + s.column0 * size, top_ + first * size, (s.column1 - s.column0 + 1) * size,
                (last - first + 1) * size};
    }

    // Closes the tiles that lie wholly inside `rect`.
    void closeUnder(const scene::Rect& rect)
    {
        const Span s = whole(rect);
        for (int row = s.row0; row <= s.row1; ++row)
            forEachWord(row, s.column0, s.column1, [&](std::uint64_t& word, std::uint64_t mask, int w) {
                for (std::uint64_t closing = word & mask; closing != 0; closing &= closing - 1) {
                    --openCount_;
                    --block(row, w * 64 + std::countr_zero(closing));
                }
                word &= ~mask;
                return false;
            });
    }

    // The open tiles among these, as a region of client pixels.
    QRegion openRegion(const Span& s) const
    {
        std::vector<QRect> runs;
        for (int row = s.row0; row <= s.row1; ++row) {
            int start = -1;
            for (int column = s.column0; column <= s.column1 + 1; ++column) {
                const bool open = column <= s.column1 && isOpen(row, column);
                if (open && start < 0)
                    start = column;
                if (!open && start >= 0) {
                    runs.emplace_back(left_ + start * size, top_ + row * size, (column - start) * size, size);
                    start = -1;
                }
            }
        }
        QRegion region;
        region.setRects(runs.data(), int(runs.size()));
        return region;
    }

    // Every open tile.
    QRegion openRegion() const { return openRegion({0, columns_ - 1, 0, rows_ - 1}); }

private:
    // Tiles are also counted by blocks of 4 × 4, for a quick first look.
    static constexpr int blockTiles = 4;
    int& block(int row, int column)
    {
        return blocks_[std::size_t(row / blockTiles) * std::size_t(blockColumns_) +
                       std::size_t(column / blockTiles)];
    }

    bool isOpen(int row, int column) const
    {
        return (open_[std::size_t(row) * std::size_t(words_) + std::size_t(column >> 6)] >> (column & 63)) &
               1;
    }

    // The tiles that lie wholly inside a rectangle.
    Span whole(const scene::Rect& rect) const
    {
        const std::int64_t l = std::max<std::int64_t>(rect.left, left_), r = std::min(rect.right(), right_);
        const std::int64_t t = std::max<std::int64_t>(rect.top, top_), b = std::min(rect.bottom(), bottom_);
        if (rect.isEmpty() || l >= r || t >= b)
            return {};
        return {int((l - left_ + size - 1) >> shift), int(((r - left_) >> shift) - 1),
                int((t - top_ + size - 1) >> shift), int(((b - top_) >> shift) - 1)};
    }

    // Calls `visit(word, mask, index)` for the words of `row` that hold columns
    // column0 to column1, with the mask of those columns; stops at the first
    // visit that returns true, and returns whether one did.
    template <class Visit>
    bool forEachWord(int row, int column0, int column1, Visit visit)
    {
        std::uint64_t* words = open_.data() + std::size_t(row) * std::size_t(words_);
        for (int w = column0 >> 6; w <= column1 >> 6; ++w) {
            const int first = std::max(column0 - w * 64, 0), last = std::min(column1 - w * 64, 63);
            const std::uint64_t high = last == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
            const std::uint64_t mask = high & (~std::uint64_t{0} << first);
            if (visit(words[w], mask, w))
                return true;
        }
        return false;
    }

    int left_ = 0, top_ = 0, columns_ = 0, rows_ = 0, words_ = 0;
    std::int64_t right_ = 0, bottom_ = 0;
    std::vector<std::uint64_t> open_;
    int openCount_ = 0;
    int blockColumns_ = 0;
    std::vector<int> blocks_; // open tiles in each block
};

// A control that touches this many tiles or more is drawn only over the
// tiles still open when the walk met it: the rest is drawn over later.
constexpr int clippedTiles = 64;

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

// What the walk from the top of the drawing order down keeps: each control
// that shows through a tile not yet covered whole, with the open tiles it
// covers if it is a big one.
struct Shown {
    const scene::Control* control;
    int clip; // into Walk::clips, or -1
    // The rows of tiles through which a small control shows: drawn only
    // there (most pictures are partly covered by later ones; drawn whole
    // they wrote the surface about five times over).
    QRect rows;
};

struct Walk {
    explicit Walk(const QRegion& area) : tiles(area) {}
    Tiles tiles;
    std::vector<Shown> shown; // from the top down
    std::vector<QRegion> clips;
};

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

Walk walkDown(const scene::ControlIndex& index, const StorePaints& paints, const QRegion& area)
{
    Walk walk(area);
    Tiles& tiles = walk.tiles;
    index.walkDown(paints, [&](const scene::Control& control, scene::Paints what, const scene::Rect& rect,
                               const scene::Rect* shows) {
        if (what == scene::Paints::Nothing)
            return true;
        const Tiles::Span span = tiles.touched(rect);
        if (span.isEmpty() || !tiles.anyOpen(span))
            return true;
        int clip = -1;
        QRect rows;
        if (span.count() >= clippedTiles) {
            clip = int(walk.clips.size());
            walk.clips.push_back(tiles.openRegion(span));
        } else {
            rows = tiles.openRows(span);
            if (shows)
                rows &= toQRect(*shows);
        }
        walk.shown.push_back({&control, clip, rows});
        if (what == scene::Paints::Opaque)
            tiles.closeUnder(rect);
        return !tiles.allClosed();
    });
    return walk;
}

// Draws what the walk kept with QPainter, for devices that are not drawn
// pixel for pixel (other scales, transformed painters).
void paintWithQPainter(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                       const QRegion& area, const Walk& walk)
{
    painter.save();
    painter.setClipRegion(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The form's colour shows only where no control covers a whole tile.
    if (!walk.tiles.allClosed()) {
        painter.save();
        painter.setClipRegion(walk.tiles.openRegion(), Qt::IntersectClip);
        painter.fillRect(area.boundingRect(), toQColor(form.Color()));
        painter.restore();
    }
    painter.setFont(formFont());
    for (auto at = walk.shown.rbegin(); at != walk.shown.rend(); ++at) {
        if (at->clip >= 0) {
            painter.save();
            painter.setClipRegion(walk.clips[std::size_t(at->clip)], Qt::IntersectClip);
        }
        switch (at->control->kind()) {
        case scene::ControlKind::Image:
            paintImage(painter, static_cast<const scene::Image&>(*at->control), pictures);
            break;
        case scene::ControlKind::Shape:
            paintShape(painter, static_cast<const scene::Shape&>(*at->control));
            break;
        case scene::ControlKind::Label:
            paintLabel(painter, static_cast<const scene::Label&>(*at->control), form);
            break;
        }
        if (at->clip >= 0)
            painter.restore();
    }
    painter.restore();
}

// An RGB32 image written directly: opaque pictures are copied row by row
// and filled rectangles are set, exactly as QPainter sets those pixels, with
// none of its per-call work.
class Pixels {
public:
    explicit Pixels(QImage& image)
        : bits_(reinterpret_cast<std::uint32_t*>(image.bits())), stride_(image.bytesPerLine() / 4),
          rect_(image.rect())
    {
    }

    void fill(const QRect& rect, QRgb colour)
    {
        const QRect r = rect.intersected(rect_);
        if (r.isEmpty())
            return;
        // One row set pixel by pixel, the others copied from it: the
        // library's copy is vectorised at every optimisation level.
        std::uint32_t* first = bits_ + std::ptrdiff_t(r.top()) * stride_ + r.left();
        std::fill_n(first, r.width(), colour);
        for (std::uint32_t* row = first + stride_; row <= first + std::ptrdiff_t(r.height() - 1) * stride_;
             row += stride_)
            std::memcpy(row, first, std::size_t(r.width()) * 4);
    }

    // Copies `source` with its top-left corner at `at`, within `clip`.
    void copy(const QImage& source, QPoint at, const QRect& clip)
    {
        const QRect r = QRect(at, source.size()).intersected(clip).intersected(rect_);
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constBits());
        const std::ptrdiff_t fromStride = source.bytesPerLine() / 4;
        std::uint32_t* to = bits_ + std::ptrdiff_t(r.top()) * stride_ + r.left();
        from += std::ptrdiff_t(r.top() - at.y()) * fromStride + (r.left() - at.x());
        // A whole row of a 32-pixel picture, the trophies' and susliks'
        // width, as one copy of a known size the compiler does inline.
        if (r.width() == 32) {
            for (int y = r.top(); y <= r.bottom(); ++y, to += stride_, from += fromStride)
                std::memcpy(to, from, std::size_t{32} * 4);
            return;
        }
        for (int y = r.top(); y <= r.bottom(); ++y, to += stride_, from += fromStride)
            std::memcpy(to, from, std::size_t(r.width()) * 4);
    }

private:
    std::uint32_t* bits_;
    std::ptrdiff_t stride_;
    QRect rect_;
};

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
    if (area.isEmpty())
        return;
    if (!index_ || &index_->form() != &form)
        index_ = std::make_unique<scene::ControlIndex>(form);
    const StorePaints paints(pictures);
    const QRect bounds = area.boundingRect();
    // What is kept follows the device: a window made large and then small
    // again keeps the memory of its present size only.
    const QRect client = deviceRect(painter).united(bounds);
    index_->update(paints, {client.x(), client.y(), client.width(), client.height()});
    const Walk walk = walkDown(*index_, paints, area);
    const QPaintDevice* device = painter.device();
    if (!device || device->devicePixelRatioF() != 1.0 || !painter.worldTransform().isIdentity() ||
        bounds.left() < 0 || bounds.top() < 0) {
        frame_ = QImage();
        paintWithQPainter(painter, form, pictures, area, walk);
        return;
    }

    // Composed in a frame of our own, then handed to the device in one
    // copy for each rectangle of the area. Every pixel of the area is
    // composed afresh, so a frame made anew for a new size loses nothing.
    const QSize frameSize(client.right() + 1, client.bottom() + 1);
    if (frame_.size() != frameSize)
        frame_ = QImage(frameSize, QImage::Format_RGB32);
    Pixels pixels(frame_);
    const std::vector<QRect> areaRects(area.begin(), area.end());
    const QRgb formColour = toQColor(form.Color()).rgb();
    if (!walk.tiles.allClosed())
        for (const QRect& open : walk.tiles.openRegion())
            for (const QRect& rect : areaRects)
                pixels.fill(open.intersected(rect), formColour);

    std::vector<QRect> clipped;
    for (auto at = walk.shown.rbegin(); at != walk.shown.rend(); ++at) {
        const scene::Control& control = *at->control;
        const QRect painted = toQRect(control.paintedRect());
        const std::vector<QRect>* clip = &areaRects;
        if (at->clip >= 0) {
            const QRegion both = walk.clips[std::size_t(at->clip)].intersected(area);
            clipped.assign(both.begin(), both.end());
            clip = &clipped;
        } else if (!at->rows.contains(painted)) {
            clipped.clear();
            for (const QRect& rect : areaRects)
                clipped.push_back(rect.intersected(at->rows));
            clip = &clipped;
        }
        switch (control.kind()) {
        case scene::ControlKind::Image: {
            const QImage& picture = pictures.image(static_cast<const scene::Image&>(control).Picture());
            for (const QRect& rect : *clip)
                pixels.copy(picture, painted.topLeft(), rect.intersected(painted));
            break;
        }
        case scene::ControlKind::Shape: {
            const auto& shape = static_cast<const scene::Shape&>(control);
            const QRgb brush = toQColor(shape.Brush()).rgb();
            const QRgb pen = toQColor(shape.Pen()).rgb();
            for (const QRect& rect : *clip) {
                pixels.fill(painted.intersected(rect), brush);
                if (pen == brush)
                    continue;
                for (const QRect& edge : {QRect(painted.left(), painted.top(), painted.width(), 1),
                                          QRect(painted.left(), painted.bottom(), painted.width(), 1),
                                          QRect(painted.left(), painted.top(), 1, painted.height()),
                                          QRect(painted.right(), painted.top(), 1, painted.height())})
                    pixels.fill(edge.intersected(rect), pen);
            }
            break;
        }
        case scene::ControlKind::Label: {
            const QImage& caption = labelImage(static_cast<const scene::Label&>(control), formColour);
            for (const QRect& rect : *clip)
                pixels.copy(caption, painted.topLeft(), rect);
            break;
        }
        }
    }
    for (const QRect& rect : areaRects)
        painter.drawImage(rect.topLeft(), frame_, rect);
}

ScenePainter::ScenePainter() = default;
ScenePainter::~ScenePainter() = default;

void paintScene(QPainter& painter, const scene::Form& form, const PictureStore& pictures, const QRegion& area)
{
    ScenePainter().paint(painter, form, pictures, area);
}

QImage renderScene(const scene::Form& form, const PictureStore& pictures, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintScene(painter, form, pictures, QRect(QPoint(0, 0), size));
    return image;
}

} // namespace desktop
