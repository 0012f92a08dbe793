#include "desktop/scene_painter.h"

#include "desktop/picture_store.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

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

// One bit for each pixel of a rectangle: set where it is covered.
class PixelMask {
public:
    void reset(const QRect& bounds)
    {
        bounds_ = bounds;
        words_ = (std::size_t(bounds.width()) + 63) / 64;
        bits_.assign(words_ * std::size_t(bounds.height()), 0);
    }

    // Whether some pixel of `rect`, which lies within the bounds, is not.
    bool anyOpen(const QRect& rect) const
    {
        return forEachWord(rect, [](std::uint64_t word, std::uint64_t mask) { return (~word & mask) != 0; });
    }

    // The smallest rectangle holding every pixel of `rect` that is not.
    QRect openBox(const QRect& rect) const
    {
        int left = rect.right() + 1, right = rect.left() - 1, top = -1, bottom = -1;
        const int x0 = rect.left() - bounds_.left();
        const std::uint64_t* row = bits_.data() + std::size_t(rect.top() - bounds_.top()) * words_;
        for (int y = rect.top(); y <= rect.bottom(); ++y, row += words_) {
            bool open = false;
            for (int x = x0 & ~63; x <= rect.right() - bounds_.left(); x += 64) {
                std::uint64_t free = ~row[x >> 6];
                if (x < x0)
                    free &= ~std::uint64_t{0} << (x0 - x);
                if (rect.right() - bounds_.left() - x < 63)
                    free &= ~std::uint64_t{0} >> (63 - (rect.right() - bounds_.left() - x));
                if (!free)
                    continue;
                open = true;
                left = std::min(left, bounds_.left() + x + std::countr_zero(free));
                right = std::max(right, bounds_.left() + x + 63 - std::countl_zero(free));
            }
            if (open) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    void cover(const QRect& rect)
    {
        forEachWord(rect, [](std::uint64_t& word, std::uint64_t mask) {
            word |= mask;
            return false;
        });
    }

private:
    // Calls visit(word, mask) for the words of each row of `rect` with the
    // mask of its pixels, until a call returns true; returns whether one did.
    template <class Self, class Visit>
    static bool forEachWord(Self& self, const QRect& rect, Visit visit)
    {
        const int x0 = rect.left() - self.bounds_.left(), x1 = rect.right() - self.bounds_.left();
        const int w0 = x0 >> 6, w1 = x1 >> 6;
        const std::uint64_t first = ~std::uint64_t{0} << (x0 & 63);
        const std::uint64_t last = ~std::uint64_t{0} >> (63 - (x1 & 63));
        auto* row = self.bits_.data() + std::size_t(rect.top() - self.bounds_.top()) * self.words_;
        for (int y = rect.top(); y <= rect.bottom(); ++y, row += self.words_) {
            if (w0 == w1) {
                if (visit(row[w0], first & last))
                    return true;
                continue;
            }
            if (visit(row[w0], first) || visit(row[w1], last))
                return true;
            for (int w = w0 + 1; w < w1; ++w)
                if (visit(row[w], ~std::uint64_t{0}))
                    return true;
        }
        return false;
    }
    template <class Visit>
    bool forEachWord(const QRect& rect, Visit visit) const
    {
        return forEachWord(*this, rect, visit);
    }
    template <class Visit>
    bool forEachWord(const QRect& rect, Visit visit)
    {
        return forEachWord(*this, rect, visit);
    }

    QRect bounds_;
    std::size_t words_ = 0;
    std::vector<std::uint64_t> bits_;
};

// What a control paints: nothing (hidden, empty, or a picture the store
// does not hold), its whole rectangle opaquely, or its rectangle with
// some pixels left to what lies beneath.
enum class Paints { Nothing, Opaque, Partly };

Paints paints(const scene::Control& control, const PictureStore& pictures)
{
    if (!control.Visible() || control.paintedRect().isEmpty())
        return Paints::Nothing;
    if (control.kind() != scene::ControlKind::Image)
        return Paints::Opaque;
    const QPixmap& pixmap = pictures.pixmap(static_cast<const scene::Image&>(control).Picture());
    if (pixmap.isNull())
        return Paints::Nothing;
    return pixmap.hasAlphaChannel() ? Paints::Partly : Paints::Opaque;
}

} // namespace

// A control that has not changed for a few paints is settled, and watched:
// the form reports its next change. The index knows which settled controls
// are buried under later settled ones (every pixel of theirs is covered by
// those), and a paint never visits them, however many there are. The other
// controls, the moving ones, are visited at every paint.
class ScenePainter::ControlIndex {
public:
    // Paints after which an unchanged control counts as settled.
    static constexpr int settleAfter = 3;

    explicit ControlIndex(const scene::Form& form) : form_(form), watch_(form.startWatching()) {}

    const scene::Form& form() const { return form_; }

    // Brings the index up to date with the form, for a paint of `area`.
    void update(const PictureStore& pictures, const QRect& area);

    // Calls visit(control, paints, painted rectangle, shows) for each
    // control that may show, from the top of the drawing order down, until
    // a call returns false; `shows` holds what settled controls above leave
    // of it, or is null.
    template <class Visit>
    void walkDown(const PictureStore& pictures, Visit visit) const
    {
        auto moving = moving_.rbegin();
        auto shown = shown_.rbegin();
        while (moving != moving_.rend() || shown != shown_.rend()) {
            bool more;
            if (shown == shown_.rend() || (moving != moving_.rend() && moving->z > shown->z)) {
                const scene::Control& control = *(moving++)->control;
                more = visit(control, paints(control, pictures), control.paintedRect(),
                             static_cast<const QRect*>(nullptr));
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
        const scene::Control* control;
        int z; // place in the drawing order
        // What the control covered at the last paint.
        scene::Rect rect;
        bool visible;
        const scene::PictureInfo* picture;
        int quiet; // paints since it last changed
    };
    struct Settled {
        const scene::Control* control;
        int z;
        scene::Rect rect;
        // The part of it that settled controls above leave uncovered.
        QRect shows;
        Paints paints;
    };

    static Moving moving(const scene::Control& control)
    {
        return {&control,          control.drawIndex(), control.paintedRect(),
                control.Visible(), pictureOf(control),  0};
    }
    static const scene::PictureInfo* pictureOf(const scene::Control& control)
    {
        if (control.kind() != scene::ControlKind::Image)
            return nullptr;
        return static_cast<const scene::Image&>(control).Picture().info();
    }

    // Tiles of the grid that a rectangle touches.
    Tiles::Span touched(const scene::Rect& rect) const;
    bool anyBuried(const Tiles::Span& s) const;

    // Puts in shown_ those of `candidates` (from the top down) that show
    // some pixel past the settled ones above them.
    void sortOut(const std::vector<Settled>& candidates, const PictureStore& pictures);

    const scene::Form& form_;
    std::uint64_t watch_;
    std::vector<Moving> moving_;        // in drawing order
    std::vector<Settled> shown_;        // settled and not buried, in drawing order
    std::vector<std::uint8_t> settled_; // by place in the drawing order
    std::size_t known_ = 0;             // controls of the drawing order seen so far
    // Tiles over the areas painted so far.
    QRect grid_;
    int columns_ = 0, rows_ = 0;
    PixelMask covered_;                // by settled controls, while sorting them out
    std::vector<std::uint8_t> buried_; // by tile: whether a settled control lies buried there
};

Tiles::Span ScenePainter::ControlIndex::touched(const scene::Rect& rect) const
{
    const std::int64_t l = std::max<std::int64_t>(rect.left, grid_.left());
    const std::int64_t r = std::min<std::int64_t>(rect.right(), grid_.right() + 1);
    const std::int64_t t = std::max<std::int64_t>(rect.top, grid_.top());
    const std::int64_t b = std::min<std::int64_t>(rect.bottom(), grid_.bottom() + 1);
    if (rect.isEmpty() || l >= r || t >= b)
        return {};
    return {int((l - grid_.left()) >> Tiles::shift), int((r - 1 - grid_.left()) >> Tiles::shift),
            int((t - grid_.top()) >> Tiles::shift), int((b - 1 - grid_.top()) >> Tiles::shift)};
}

bool ScenePainter::ControlIndex::anyBuried(const Tiles::Span& s) const
{
    for (int row = s.row0; row <= s.row1; ++row)
        for (int column = s.column0; column <= s.column1; ++column)
            if (buried_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)])
                return true;
    return false;
}

void ScenePainter::ControlIndex::update(const PictureStore& pictures, const QRect& area)
{
    const std::vector<scene::Control*>& order = form_.drawOrder();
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

    // Paints may reach further than before: tiles for all of it.
    const QRect aligned(
        QPoint(area.left() >> Tiles::shift << Tiles::shift, area.top() >> Tiles::shift << Tiles::shift),
        area.bottomRight());
    if (!grid_.contains(aligned)) {
        grid_ = grid_.isNull() ? aligned : grid_.united(aligned);
        grid_.setRight(grid_.left() + ((grid_.width() + Tiles::size - 1) >> Tiles::shift << Tiles::shift) -
                       1);
        grid_.setBottom(grid_.top() + ((grid_.height() + Tiles::size - 1) >> Tiles::shift << Tiles::shift) -
                        1);
        columns_ = grid_.width() >> Tiles::shift;
        rows_ = grid_.height() >> Tiles::shift;
        rebuild = true;
    }

    // Settled controls that changed move again.
    std::vector<Moving> demoted;
    for (const scene::Control* control : form_.takeChanged()) {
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
        shown_.erase(at);
    }

    // The moving ones: those unchanged for long enough settle.
    std::vector<Settled> settling;
    std::erase_if(moving_, [&](Moving& m) {
        const scene::Control& control = *m.control;
        const scene::Rect rect = control.paintedRect();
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
        for (auto at = order.rbegin(); at != order.rend(); ++at)
            if (settled_[std::size_t((*at)->drawIndex())])
                all.push_back({*at, (*at)->drawIndex(), (*at)->paintedRect(), {}, Paints::Nothing});
        buried_.assign(std::size_t(columns_) * std::size_t(rows_), 0);
        sortOut(all, pictures);
    } else if (!settling.empty()) {
        std::vector<Settled> candidates;
        candidates.reserve(shown_.size() + settling.size());
        std::merge(shown_.rbegin(), shown_.rend(), settling.rbegin(), settling.rend(),
                   std::back_inserter(candidates),
                   [](const Settled& a, const Settled& b) { return a.z > b.z; });
        sortOut(candidates, pictures);
    }
}

void ScenePainter::ControlIndex::sortOut(const std::vector<Settled>& candidates, const PictureStore& pictures)
{
    shown_.clear();
    covered_.reset(grid_);
    for (const Settled& candidate : candidates) {
        const Paints what = paints(*candidate.control, pictures);
        const QRect rect = toQRect(candidate.rect).intersected(grid_);
        if (what == Paints::Nothing || rect.isEmpty())
            continue;
        if (!covered_.anyOpen(rect)) {
            const Tiles::Span s = touched(candidate.rect);
            for (int row = s.row0; row <= s.row1; ++row)
                for (int column = s.column0; column <= s.column1; ++column)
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

namespace {

Walk walkDown(const ScenePainter::ControlIndex& index, const PictureStore& pictures, const QRegion& area)
{
    Walk walk(area);
    Tiles& tiles = walk.tiles;
    index.walkDown(pictures, [&](const scene::Control& control, Paints what, const scene::Rect& rect,
                                 const QRect* shows) {
        if (what == Paints::Nothing)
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
                rows &= *shows;
        }
        walk.shown.push_back({&control, clip, rows});
        if (what == Paints::Opaque)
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

const QImage& ScenePainter::pictureImage(const scene::Bitmap& picture, const QPixmap& pixmap)
{
    for (const auto& [known, image] : pictures_)
        if (known == picture.info())
            return image;
    QImage image = pixmap.toImage();
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    pictures_.emplace_back(picture.info(), std::move(image));
    return pictures_.back().second;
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
        index_ = std::make_unique<ControlIndex>(form);
    index_->update(pictures, area.boundingRect());
    const Walk walk = walkDown(*index_, pictures, area);
    const QRect bounds = area.boundingRect();
    const QPaintDevice* device = painter.device();
    if (!device || device->devicePixelRatioF() != 1.0 || !painter.worldTransform().isIdentity() ||
        bounds.left() < 0 || bounds.top() < 0) {
        paintWithQPainter(painter, form, pictures, area, walk);
        return;
    }

    // Composed in a frame of our own, then handed to the device in one
    // copy for each rectangle of the area.
    if (frame_.width() <= bounds.right() || frame_.height() <= bounds.bottom())
        frame_ = QImage(std::max(frame_.width(), bounds.right() + 1),
                        std::max(frame_.height(), bounds.bottom() + 1), QImage::Format_RGB32);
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
            const scene::Bitmap& bitmap = static_cast<const scene::Image&>(control).Picture();
            const QImage& picture = pictureImage(bitmap, pictures.pixmap(bitmap));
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
