#pragma once

#include "bench/scenes.h"
#include "desktop/picture_store.h"

#include <QSize>

#include <memory>

namespace bench {

// A field the painting benchmarks draw: susliks added with "&suslik+" and
// trophies won by real shots, captions measured in the window's font.
// Built once for each pair of sizes, on first use (needs a
// QGuiApplication).
struct PaintScene {
    PaintScene(int susliks, std::size_t trophies);

    static PaintScene& get(int susliks, std::size_t trophies);

    desktop::PictureStore pictures;
    std::unique_ptr<HeadlessGame> game;
    QSize size;
};

} // namespace bench
