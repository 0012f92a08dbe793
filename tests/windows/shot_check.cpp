// Checks on screenshots for the Windows window test, on the build machine:
//
//   suslik-shot-check find SHOT.png PICTURE.png   where PICTURE appears in
//       SHOT, pixel for pixel: prints "X Y" of its top left corner and exits
//       0 if exactly once, else prints how often and exits 1
//   suslik-shot-check field SHOT.png X Y W H     whether the W x H rectangle
//       at X,Y is a black outline, one pixel thick, around a white inside
//       (at least 95 % of it, room for what stands on the field): prints
//       the counts, exits 0 or 1
//   suslik-shot-check diff A.png B.png           prints the bounding box
//       "X Y W H" of the pixels that differ, or "none"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QImage load(const char* path)
{
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "suslik-shot-check: cannot read %s\n", path);
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

bool matchesAt(const QImage& shot, const QImage& picture, int left, int top)
{
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* want = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const QRgb* got = reinterpret_cast<const QRgb*>(shot.constScanLine(top + y)) + left;
        if (std::memcmp(want, got, sizeof(QRgb) * picture.width()) != 0)
            return false;
    }
    return true;
}

int find(const QImage& shot, const QImage& picture)
{
    int found = 0;
    QPoint at;
    for (int top = 0; top + picture.height() <= shot.height(); ++top) {
        for (int left = 0; left + picture.width() <= shot.width(); ++left) {
            if (shot.pixel(left, top) == picture.pixel(0, 0) && matchesAt(shot, picture, left, top)) {
                if (found++ == 0)
                    at = {left, top};
            }
        }
    }
    if (found != 1) {
        std::printf("found %d times\n", found);
        return 1;
    }
    std::printf("%d %d\n", at.x(), at.y());
    return 0;
}

int field(const QImage& shot, const QRect& rect)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    int outline = 0, outlineBlack = 0, inside = 0, insideWhite = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = shot.valid(x, y) ? shot.pixel(x, y) : qRgba(0, 0, 0, 0);
            const bool edge = x == rect.left() || x == rect.right() || y == rect.top() || y == rect.bottom();
            if (edge) {
                ++outline;
                outlineBlack += pixel == black;
            } else {
                ++inside;
                insideWhite += pixel == white;
            }
        }
    }
    std::printf("outline %d/%d black, inside %d/%d white\n", outlineBlack, outline, insideWhite, inside);
    return outlineBlack == outline && insideWhite * 100 >= inside * 95 ? 0 : 1;
}

int diff(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        std::printf("sizes differ\n");
        return 1;
    }
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    if (box.isNull())
        std::printf("none\n");
    else
        std::printf("%d %d %d %d\n", box.x(), box.y(), box.width(), box.height());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "find") == 0)
        return find(load(argv[2]), load(argv[3]));
    if (argc == 7 && std::strcmp(argv[1], "field") == 0)
        return field(load(argv[2]),
                     QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])));
    if (argc == 4 && std::strcmp(argv[1], "diff") == 0)
        return diff(load(argv[2]), load(argv[3]));
    std::fputs("usage: suslik-shot-check find SHOT PICTURE | field SHOT X Y W H | diff A B\n", stderr);
    return 2;
}
