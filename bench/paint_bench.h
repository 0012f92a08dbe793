#pragma once

#include "bench/scenes.h"
#include "desktop/picture_store.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <vector>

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

// The least a frame needs: one write of every pixel of the client surface
// and, for a frame after a tick, a read of every suslik's place from plain
// arrays. Nothing of the game's code is in it.
class SurfaceWrite {
public:
    explicit SurfaceWrite(QSize client, const game::TForm1* moving = nullptr);
    void operator()();
    double bytes() const { return double(from_.sizeInBytes()); }

private:
    QImage from_, to_;
    std::vector<int> lefts_, tops_;
};

} // namespace bench
