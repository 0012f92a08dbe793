#include "web/canvas.h"

#include <emscripten/emscripten.h>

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
// clang-format on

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
    return js_text_width(caption.data(), static_cast<int>(caption.size()));
}

} // namespace web::canvas
