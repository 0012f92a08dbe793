#include "web/canvas.h"

#include "scene/counter_widths.h"
#include "scene/screen_fit.h"

#include <emscripten/emscripten.h>

#include <array>
#include <limits>
#include <vector>

namespace {

// clang-format off
EM_JS(int, js_client_width, (), { return Module.suslikPage.clientWidth(); });
EM_JS(int, js_client_height, (), { return Module.suslikPage.clientHeight(); });
EM_JS(int, js_button_face, (), { return Module.suslikPage.buttonFaceValue(); });
EM_JS(int, js_sheet_width, (), { return Module.suslikPage.sheet().width; });
EM_JS(int, js_sheet_height, (), { return Module.suslikPage.sheet().height; });
EM_JS(void, js_copy_sheet, (void* to), { HEAPU8.set(Module.suslikPage.sheet().pixels, to); });
EM_JS(int, js_picture_corner, (int key, int top), { return Module.suslikPage.pictureCorner(key)[top]; });
EM_JS(void, js_show, (const void* frame, int frameWidth, int frameHeight, int left, int top, int width, int height), {
    Module.suslikPage.show(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, frame, frameWidth * frameHeight * 4),
                                         frameWidth, frameHeight), left, top, width, height);
});
EM_JS(void, js_label, (int left, int top, int width, int height, int x, int y, const char* caption, int length, int background), {
    Module.suslikPage.label(left, top, width, height, x, y, UTF8ToString(caption, length), background);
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

// The pictures' sheet, and each picture in it by key.
std::vector<std::uint32_t> sheet;
std::vector<scene::Pixmap> placed;

} // namespace

namespace web::canvas {

Size clientSize() { return {js_client_width(), js_client_height()}; }

int buttonFaceValue() { return js_button_face(); }

void loadPictures(std::span<const scene::PictureInfo> set)
{
    const int width = js_sheet_width(), height = js_sheet_height();
    sheet.assign(std::size_t(width) * std::size_t(height), 0);
    js_copy_sheet(sheet.data());
    placed.clear();
    for (std::size_t key = 0; key < set.size(); ++key) {
        // A picture the sheet does not hold whole (the page has said so) is
        // drawn as nothing.
        const int left = js_picture_corner(int(key), 0), top = js_picture_corner(int(key), 1);
        const bool held =
            left >= 0 && top >= 0 && left <= width - set[key].width && top <= height - set[key].height;
        placed.push_back(held ? scene::Pixmap{sheet.data() + std::ptrdiff_t(top) * width + left, width,
                                              set[key].width, set[key].height}
                              : scene::Pixmap{});
    }
}

std::span<const scene::Pixmap> pictures() { return placed; }

void show(const std::uint32_t* frame, int frameWidth, int frameHeight, int left, int top, int width,
          int height)
{
    js_show(frame, frameWidth, frameHeight, left, top, width, height);
}

void label(int left, int top, int width, int height, int x, int y, std::string_view caption, int background)
{
    js_label(left, top, width, height, x, y, caption.data(), static_cast<int>(caption.size()), background);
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
