/*
 * Loads each listed picture from the embedded resources and keeps it as an image and as a pixmap,
 * both in the order of the set. One that is missing or of the wrong size is noted in problems_ and
 * replaced by a placeholder of the declared size, so neither list loses its place.
 */
#include "desktop/picture_store.h"

#include <QPainter>

namespace desktop {

QString PictureStore::resourcePath(const scene::PictureInfo& info)
{
    return QStringLiteral(":/pictures/%1.png")
        .arg(QString::fromLatin1(info.id.data(), static_cast<qsizetype>(info.id.size())));
}

namespace {

QImage placeholder(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // A new QImage holds undefined pixels, so the blocks cover all of it, clipped at the right and
    // bottom edges. Block (4, 0) gives 1, magenta; (4, 4) gives 2, white.
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4)
            painter.fillRect(x, y, 4, 4, ((x + y) / 4) % 2 ? Qt::magenta : Qt::white);
    return image;
}

} // namespace

PictureStore::PictureStore(std::span<const scene::PictureInfo> set) : set_(set)
{
    for (const scene::PictureInfo& info : set_) {
        const QString path = resourcePath(info);
        QImage image(path);
        if (image.isNull()) {
            problems_ << QStringLiteral("%1 is missing").arg(path);
            image = placeholder(info.width, info.height);
        } else if (image.width() != info.width || image.height() != info.height) {
            problems_ << QStringLiteral("%1 is %2 x %3, not %4 x %5")
                             .arg(path)
                             .arg(image.width())
                             .arg(image.height())
                             .arg(info.width)
                             .arg(info.height);
            image = placeholder(info.width, info.height);
        }
        // Converted once, here, so that drawing is a plain copy.
        images_.push_back(image.convertToFormat(QImage::Format_RGB32));
        pixmaps_.push_back(QPixmap::fromImage(images_.back()));
    }
}

} // namespace desktop
