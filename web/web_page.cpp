#include "web/web_page.h"

#include "web/canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace {

// clang-format off
EM_JS(void, js_set_caption, (const char* caption), { Module.suslikPage.setCaption(UTF8ToString(caption)); });
EM_JS(void, js_set_size, (int width, int height), { Module.suslikPage.setSize(width, height); });
EM_JS(void, js_add_menu, (int id, const char* name, const char* caption, int enabled, int command), {
    Module.suslikPage.addMenu(id, UTF8ToString(name), UTF8ToString(caption), !!enabled, !!command);
});
EM_JS(void, js_add_item, (int menu, int id, const char* name, const char* caption, const char* shortCut, int enabled), {
    Module.suslikPage.addItem(menu, id, UTF8ToString(name), UTF8ToString(caption), UTF8ToString(shortCut), !!enabled);
});
EM_JS(void, js_set_enabled, (int id, int enabled), { Module.suslikPage.setEnabled(id, !!enabled); });
EM_JS(void, js_use_pictures, (const char* ids), { Module.suslikPage.usePictures(UTF8ToString(ids).split("\n")); });
EM_JS(void, js_frame_painted, (), { Module.suslikPage.framePainted(); });
EM_JS(void, js_set_counts, (const char* lines), { Module.suslikPage.setCounts(UTF8ToString(lines).split("\n")); });
// clang-format on

} // namespace

namespace web {

std::string shortCutText(scene::ShortCut shortCut)
{
    if (shortCut.code == 0)
        return {};
    std::string text = shortCut.withAlt() ? "Alt+" : "";
    text += shortCut.key();
    return text;
}

void usePictures(std::span<const scene::PictureInfo> pictures)
{
    std::string ids;
    for (const scene::PictureInfo& picture : pictures) {
        if (!ids.empty())
            ids += '\n';
        ids += picture.id;
    }
    js_use_pictures(ids.c_str());
    canvas::loadPictures(pictures);
}

WebPage::WebPage(scene::Form& form, std::span<const scene::PictureInfo> pictures,
                 std::function<void()> afterFrame)
    : form_(form), painter_(form, pictures), afterFrame_(std::move(afterFrame))
{
    js_set_caption(form.Caption().c_str());
    buildMenu();
    js_set_size(form.Width(), form.Height());
    findCounts();
    form_.setObserver(this);
    form_.clearDirty(); // the first frame paints everything
    repaintAll();
}

WebPage::~WebPage()
{
    form_.setObserver(nullptr);
    if (frameRequest_ != 0)
        emscripten_cancel_animation_frame(frameRequest_);
}

int WebPage::addItem(scene::MenuItem& item)
{
    items_.push_back(&item);
    return static_cast<int>(items_.size()) - 1;
}

void WebPage::buildMenu()
{
    for (scene::MenuItem* top : form_.menuBar()) {
        const int menu = addItem(*top);
        // With no items of its own it is a command on the bar itself.
        js_add_menu(menu, top->Name().c_str(), top->Caption().c_str(), top->Enabled(), top->items().empty());
        for (scene::MenuItem* item : top->items())
            js_add_item(menu, addItem(*item), item->Name().c_str(), item->Caption().c_str(),
                        shortCutText(item->shortCut()).c_str(), item->Enabled());
    }
}

void WebPage::menuClick(int id)
{
    if (id >= 0 && std::size_t(id) < items_.size())
        items_[std::size_t(id)]->Click();
}

bool WebPage::key(int code)
{
    scene::MenuItem* item = form_.commandForKey(scene::ShortCut{code});
    if (!item)
        return false;
    item->Click();
    return true;
}

void WebPage::menuItemChanged(scene::MenuItem& item)
{
    if (const auto found = std::find(items_.begin(), items_.end(), &item); found != items_.end())
        js_set_enabled(static_cast<int>(found - items_.begin()), item.Enabled());
}

void WebPage::sizeChanged()
{
    js_set_size(form_.Width(), form_.Height());
    repaintAll();
}

void WebPage::repaintAll()
{
    form_.invalidateAll();
    requestFrame();
}

void WebPage::sceneDirty() { requestFrame(); }

void WebPage::requestFrame()
{
    if (frameRequest_ != 0)
        return;
    frameRequest_ = emscripten_request_animation_frame(
        [](double, void* page) -> EM_BOOL {
            static_cast<WebPage*>(page)->paintFrame();
            return EM_FALSE;
        },
        this);
}

void WebPage::paintFrame()
{
    frameRequest_ = 0;
    painter_.paintDirty(form_);
    showCounts();
    js_frame_painted();
    if (afterFrame_)
        afterFrame_();
}

void WebPage::findCounts()
{
    // Each label of the side panel says a count of what the picture just
    // left of it shows: the nearest image on its row when the game starts.
    std::vector<const scene::Control*> images;
    for (const scene::Control* control : form_.drawOrder())
        if (control->kind() == scene::ControlKind::Image && control->Visible())
            images.push_back(control);
    for (const scene::Control* control : form_.drawOrder()) {
        if (control->kind() != scene::ControlKind::Label)
            continue;
        const scene::Image* nearest = nullptr;
        for (const scene::Control* image : images) {
            const bool onRow = image->Top() < control->Top() + control->Height() &&
                               control->Top() < image->Top() + image->Height();
            if (onRow && image->Left() + image->Width() <= control->Left() &&
                (!nearest || image->Left() > nearest->Left()))
                nearest = static_cast<const scene::Image*>(image);
        }
        std::string name = nearest ? std::string(nearest->Picture().id()) : control->Name();
        std::replace(name.begin(), name.end(), '-', ' ');
        counts_.push_back({static_cast<const scene::Label*>(control), std::move(name)});
    }
}

void WebPage::showCounts()
{
    std::string text;
    for (const Count& count : counts_) {
        if (!text.empty())
            text += '\n';
        text += count.name + ": " + count.label->Caption();
    }
    if (text == countsShown_)
        return;
    countsShown_ = std::move(text);
    js_set_counts(countsShown_.c_str());
}

} // namespace web
