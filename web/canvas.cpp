#include "web/canvas.h"

#include "scene/counter_widths.h"
#include "scene/screen_fit.h"

#include <emscripten/emscripten.h>

#include <array>
#include <limits>

namespace {

// clang-format off
EM_JS(int, js_client_width, (), { return Module.suslikPage.clientWidth(); });
EM_JS(int, js_client_height, (), { return Module.suslikPage.clientHeight(); });
EM_JS(void, js_begin_area, (int left, int top, int width, int height, int background), {
    Module.suslikPage.beginArea(left, top, width, height, background);
});
EM_JS(void, js_end_area, (), { Module.suslikPage.endArea(); });
EM_JS(void, js_picture, (int key, int left, int top, int width, int height), {
    Module.suslikPage.picture(key, left, top, width, height);
});
EM_JS(void, js_shape, (int left, int top, int width, int height, int pen, int brush), {
    Module.suslikPage.shape(left, top, width, height, pen, brush);
});
EM_JS(void, js_label, (int left, int top, int width, int height, const char* caption, int length, int background), {
    Module.suslikPage.label(left, top, width, height, UTF8ToString(caption, length), background);
});
EM_JS(int, js_text_width, (const char* caption, int length), {
    return Module.suslikPage.textWidth(UTF8ToString(caption, length));
});
EM_JS(double, js_text_advance, (const char* text, int length), {
    return Module.suslikPage.textAdvance(UTF8ToString(text, length));
});
// clang-format on

// The last answer of suslik_fit, read by page.js.
std::array<double, 3> fitted{};

} // namespace

namespace web::canvas {

Size clientSize() { return {js_client_width(), js_client_height()}; }

void beginArea(int left, int top, int width, int height, int background)
{
    js_begin_area(left, top, width, height, background);
}

void endArea() { js_end_area(); }

void picture(int key, int left, int top, int width, int height) { js_picture(key, left, top, width, height); }

void shape(int left, int top, int width, int height, int pen, int brush)
{
    js_shape(left, top, width, height, pen, brush);
}

void label(int left, int top, int width, int height, std::string_view caption, int background)
{
    js_label(left, top, width, height, caption.data(), static_cast<int>(caption.size()), background);
}

int textWidth(std::string_view caption)
{
    // Learnt from the page's font at the first caption measured.
    static const scene::CounterWidths counters(
        [](std::string_view text) { return js_text_advance(text.data(), static_cast<int>(text.size())); });
    if (const int width = counters(caption); width >= 0)
        return width;
    return js_text_width(caption.data(), static_cast<int>(caption.size()));
}

} // namespace web::canvas

// How large the page shows the window: the shared rule, for page.js, with
// no limit of its own (a page fills its viewport). Sizes in device pixels;
// the answer is the scale, 1 when it is whole (else 0), and the whole scale
// the scene is drawn at.
extern "C" EMSCRIPTEN_KEEPALIVE const double* suslik_fit(double width, double height, double fixedWidth,
                                                         double fixedHeight, double availableWidth,
                                                         double availableHeight)
{
    const scene::ScreenFit fit =
        scene::fitToScreen({width, height}, {fixedWidth, fixedHeight}, {availableWidth, availableHeight},
                           std::numeric_limits<double>::infinity());
    fitted = {fit.scale, fit.whole ? 1.0 : 0.0, double(fit.drawScale)};
    return fitted.data();
}
