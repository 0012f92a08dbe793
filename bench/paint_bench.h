#pragma once

#include "bench/scenes.h"
#include "desktop/picture_store.h"

#include <QSize>

namespace bench {

// The field the painting benchmarks draw: 1 000 susliks and about 10 000
// trophies won by real shots. Built once, on first use (needs a
// QGuiApplication).
struct PaintScene {
    static constexpr int susliks = 1'000;
    static constexpr std::size_t trophies = 10'000;

    static PaintScene& instance();

    desktop::PictureStore pictures;
    HeadlessGame game;
    QSize size;

private:
    PaintScene();
};

} // namespace bench
