// Painting the client area with the window's own code, against QPainter
// drawing the same pictures at the same places with nothing else.

#include "bench/paint_bench.h"

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <variant>

namespace bench {

PaintScene& PaintScene::instance()
{
    static PaintScene scene;
    return scene;
}

PaintScene::PaintScene() : pictures(::game::pictureSet), game(11, desktop::CaptionWidth())
{
    addSusliks(game.form, susliks);
    winTrophies(game, trophies);
    size = desktop::nominalClientSize(game.form);
    game.form.clearDirty();
}

} // namespace bench

namespace {

using bench::PaintScene;

void paintAll(QImage& target, const PaintScene& scene)
{
    QPainter painter(&target);
    desktop::paintScene(painter, scene.game.form, scene.pictures, QRect(QPoint(0, 0), scene.size));
}

void FullRepaint_scene(benchmark::State& state)
{
    PaintScene& scene = PaintScene::instance();
    QImage target(scene.size, QImage::Format_RGB32);
    for (auto _ : state) {
        paintAll(target, scene);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["controls"] = double(scene.game.form.drawOrder().size());
}
BENCHMARK(FullRepaint_scene)->Unit(benchmark::kMillisecond);

// What the scene draws, worked out beforehand: pictures, filled rectangles
// and captions at their places, in drawing order.
struct DrawPicture {
    QPoint at;
    const QPixmap* pixmap;
    QRect source;
};
struct FillRect {
    QRect rect;
    QColor color;
};
struct DrawText {
    QRect rect;
    QString text;
};
using DrawOp = std::variant<DrawPicture, FillRect, DrawText>;

std::vector<DrawOp> drawOps(const PaintScene& scene)
{
    const scene::Form& form = scene.game.form;
    std::vector<DrawOp> ops;
    ops.emplace_back(FillRect{QRect(QPoint(0, 0), scene.size), desktop::toQColor(form.Color())});
    for (const scene::Control* control : form.drawOrder()) {
        if (!control->Visible())
            continue;
        if (const auto* image = dynamic_cast<const scene::Image*>(control)) {
            const int width = std::min(image->Width(), image->Picture().width());
            const int height = std::min(image->Height(), image->Picture().height());
            if (!image->Picture().isEmpty() && width > 0 && height > 0)
                ops.emplace_back(DrawPicture{QPoint(image->Left(), image->Top()),
                                             &scene.pictures.pixmap(image->Picture()),
                                             QRect(0, 0, width, height)});
        } else if (const auto* shape = dynamic_cast<const scene::Shape*>(control)) {
            const QRect b(shape->Left(), shape->Top(), shape->Width(), shape->Height());
            const QColor pen = desktop::toQColor(shape->Pen());
            ops.emplace_back(FillRect{b, desktop::toQColor(shape->Brush())});
            ops.emplace_back(FillRect{QRect(b.left(), b.top(), b.width(), 1), pen});
            ops.emplace_back(FillRect{QRect(b.left(), b.bottom(), b.width(), 1), pen});
            ops.emplace_back(FillRect{QRect(b.left(), b.top(), 1, b.height()), pen});
            ops.emplace_back(FillRect{QRect(b.right(), b.top(), 1, b.height()), pen});
        } else if (const auto* label = dynamic_cast<const scene::Label*>(control)) {
            const QRect b(label->Left(), label->Top(), label->Width(), label->Height());
            ops.emplace_back(FillRect{b, desktop::toQColor(form.Color())});
            ops.emplace_back(DrawText{b, QString::fromStdString(label->Caption())});
        }
    }
    return ops;
}

void FullRepaint_floor(benchmark::State& state)
{
    const PaintScene& scene = PaintScene::instance();
    const std::vector<DrawOp> ops = drawOps(scene);
    const QFont font = desktop::formFont();
    QImage target(scene.size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const DrawOp& op : ops) {
            if (const auto* picture = std::get_if<DrawPicture>(&op))
                painter.drawPixmap(picture->at, *picture->pixmap, picture->source);
            else if (const auto* fill = std::get_if<FillRect>(&op))
                painter.fillRect(fill->rect, fill->color);
            else if (const auto* text = std::get_if<DrawText>(&op))
                painter.drawText(text->rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text->text);
        }
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["ops"] = double(ops.size());
}
BENCHMARK(FullRepaint_floor)->Unit(benchmark::kMillisecond);

// One suslik steps down a pixel (and back up, on the next iteration); the
// window repaints the rectangles the scene reports, clipped to each.
void StepRepaint_scene(benchmark::State& state)
{
    PaintScene& scene = PaintScene::instance();
    game::TForm1& form = scene.game.form;
    QImage target(scene.size, QImage::Format_RGB32);
    paintAll(target, scene);
    scene::Image& suslik = *form.Susliks()[form.Susliks().size() / 2];
    int step = 1;
    double rects = 0;
    for (auto _ : state) {
        form.clearDirty();
        suslik.setTop(suslik.Top() + step);
        step = -step;
        QPainter painter(&target);
        const scene::DirtyRegion& dirty = form.dirty();
        for (const scene::Rect& rect : dirty.rects())
            desktop::paintScene(painter, form, scene.pictures,
                                QRect(rect.left, rect.top, rect.width, rect.height));
        rects += double(dirty.rects().size());
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    form.clearDirty();
    state.counters["rects"] = benchmark::Counter(rects, benchmark::Counter::kAvgIterations);
}
BENCHMARK(StepRepaint_scene)->Unit(benchmark::kMicrosecond);

} // namespace
