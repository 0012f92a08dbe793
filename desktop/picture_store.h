#pragma once

#include "scene/bitmap.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace desktop {

// The pixels of every picture of a picture set, loaded once from the
// embedded resources and converted to opaque RGB32. A picture that is
// missing or of the wrong size is replaced by a placeholder of the right
// size, and the problem is listed in `problems()`.
class PictureStore {
public:
    explicit PictureStore(std::span<const scene::PictureInfo> set);

    // Whether this is a picture of the set (not none, nor one of another).
    bool holds(const scene::Bitmap& bitmap) const { return scene::placeIn(bitmap, set_) >= 0; }
    // The pixels of a picture of the set, opaque; an empty pixmap or image
    // for any other.
    const QPixmap& pixmap(const scene::Bitmap& bitmap) const
    {
        return holds(bitmap) ? pixmaps_[place(bitmap)] : nonePixmap_;
    }
    const QImage& image(const scene::Bitmap& bitmap) const
    {
        return holds(bitmap) ? images_[place(bitmap)] : noneImage_;
    }
    const QStringList& problems() const { return problems_; }
    std::span<const scene::PictureInfo> set() const { return set_; }

    // The resource path of a picture: ":/pictures/<id>.png".
    static QString resourcePath(const scene::PictureInfo& info);

private:
    std::size_t place(const scene::Bitmap& bitmap) const { return std::size_t(bitmap.info() - set_.data()); }

    std::span<const scene::PictureInfo> set_;
    // In the order of the set, each picture both ways: a pixmap for
    // QPainter, an image for copying pixels.
    std::vector<QPixmap> pixmaps_;
    std::vector<QImage> images_;
    QPixmap nonePixmap_;
    QImage noneImage_;
    QStringList problems_;
};

} // namespace desktop
