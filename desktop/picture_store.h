#pragma once

#include "scene/bitmap.h"

#include <QPixmap>
#include <QString>

#include <vector>

namespace desktop {

// The pixels of every picture of the game, loaded once from the embedded
// resources and converted to the screen's format. A picture that is missing
// or of the wrong size is replaced by a placeholder of the right size, and
// the problem is listed in `problems()`.
class PictureStore {
public:
    PictureStore();

    const QPixmap& pixmap(const scene::Bitmap& bitmap) const;
    const QStringList& problems() const { return problems_; }

    // The resource path of a picture: ":/pictures/<id>.png".
    static QString resourcePath(const scene::PictureInfo& info);

private:
    std::vector<QPixmap> pixmaps_;
    QPixmap none_;
    QStringList problems_;
};

} // namespace desktop
