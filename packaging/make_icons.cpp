// Makes the desktop icons from the game's 32 x 32 suslik picture, at build
// time: every size by nearest-neighbour sampling, never smoothed, with the
// white backdrop around the suslik made transparent.
//
//   suslik-make-icons SOURCE.png OUTDIR NAME
//
// writes OUTDIR/<N>x<N>/apps/NAME.png for every size of the hicolor theme
// that the game ships. It needs no display: it uses QImage alone.

#include <QDir>
#include <QImage>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// Where a device pixel samples the source, as a fraction of the source
// interval that it covers, along x and along y. Integer multiples sample
// exactly; for the sizes below 32 the phase was chosen by eye, so that the
// red eyes, the pink ears and the outline survive.
struct IconSize {
    int size;
    double phaseX, phaseY;
};

// clang-format off
constexpr std::array<IconSize, 8> iconSizes{{
    {16, 0.5, 0.5},   {22, 0.25, 0.5},  {24, 0.5, 0.5},   {32, 0.5, 0.5},
    {48, 0.5, 0.5},   {64, 0.5, 0.5},   {128, 0.5, 0.5},  {256, 0.5, 0.5},
}};
// clang-format on

// The source with the white that touches its border made transparent: the
// backdrop goes, white inside the suslik (eyes, teeth) stays.
QImage withoutBackdrop(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb backdrop = qRgb(255, 255, 255);
    std::vector<QPoint> todo;
    for (int x = 0; x < image.width(); ++x) {
        todo.emplace_back(x, 0);
        todo.emplace_back(x, image.height() - 1);
    }
    for (int y = 0; y < image.height(); ++y) {
        todo.emplace_back(0, y);
        todo.emplace_back(image.width() - 1, y);
    }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!image.rect().contains(p) || image.pixel(p) != backdrop)
            continue;
        image.setPixel(p, qRgba(0, 0, 0, 0));
        todo.emplace_back(p.x() + 1, p.y());
        todo.emplace_back(p.x() - 1, p.y());
        todo.emplace_back(p.x(), p.y() + 1);
        todo.emplace_back(p.x(), p.y() - 1);
    }
    return image;
}

int sample(int device, int size, int sourceSize, double phase)
{
    return static_cast<int>((device + phase) * sourceSize / size);
}

QImage nearestNeighbour(const QImage& source, const IconSize& icon)
{
    QImage image(icon.size, icon.size, QImage::Format_ARGB32);
    for (int y = 0; y < icon.size; ++y) {
        const int sy = sample(y, icon.size, source.height(), icon.phaseY);
        for (int x = 0; x < icon.size; ++x)
            image.setPixel(x, y, source.pixel(sample(x, icon.size, source.width(), icon.phaseX), sy));
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: suslik-make-icons SOURCE.png OUTDIR NAME\n", stderr);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull() || source.width() != source.height()) {
        std::fprintf(stderr, "suslik-make-icons: %s is not a square picture\n", argv[1]);
        return 1;
    }
    const QImage clear = withoutBackdrop(source);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (const IconSize& icon : iconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(icon.size);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !nearestNeighbour(clear, icon).save(path, "PNG")) {
            std::fprintf(stderr, "suslik-make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
