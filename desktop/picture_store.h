#pragma once

#include "scene/bitmap.h"

#include <QPixmap>
#include <QString>

#include <span>
#include <vector>

namespace desktop {

// The pixels of every picture of a picture set, loaded once from the
// embedded resources and converted to the screen's format. A picture that is
// missing or of the wrong size is replaced by a placeholder of the right
// size, and the problem is listed in `problems()`.
class PictureStore {
public:
    explicit PictureStore(std::span<const scene::PictureInfo> set);

    // The pixels of a picture of the set; an empty pixmap for no picture or
    // one from another set.
    const QPixmap& pixmap(const scene::Bitmap& bitmap) const;
    const QStringList& problems() const { return problems_; }

    // The resource path of a picture: ":/pictures/<id>.png".
    static QString resourcePath(const scene::PictureInfo& info);

private:
    std::span<const scene::PictureInfo> set_;
    std::vector<QPixmap> pixmaps_; // in the order of the set
    QPixmap none_;
    QStringList problems_;
};

} // namespace desktop
