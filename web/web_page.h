#pragma once

#include "scene/bitmap.h"
#include "scene/form.h"
#include "web/canvas_painter.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace web {

// The form as a window in the page: the caption bar, a menu bar built from
// the form's menu, the canvas of the client area. The page follows the
// form's outer size and its menu items' Enabled flags, and repaints what
// changed on the browser's next animation frame. The side panel's counts
// are also given to the page as text, for a screen reader. Keys and clicks on the
// menu come in through `key` and `menuClick`.
class WebPage final : private scene::FormObserver {
public:
    // Paints the form's first frame on the next animation frame, with the
    // pictures given to the page (usePictures). `afterFrame`, if given, runs
    // after each frame is painted.
    WebPage(scene::Form& form, std::span<const scene::PictureInfo> pictures,
            std::function<void()> afterFrame = {});
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;
    ~WebPage() override;

    // Runs the command of menu item `id` (as numbered for page.js), as a
    // click does: nothing if it is disabled.
    void menuClick(int id);
    // A key with this shortcut code was pressed: runs its command. Returns
    // whether it ran one, for the page to keep the key from the browser; a
    // key of a disabled command is left to the browser, as on the desktop.
    bool key(int code);
    // The canvas was resized or rescaled: everything is painted again.
    void repaintAll();

    const scene::Form& form() const { return form_; }

private:
    void sceneDirty() override;
    void sizeChanged() override;
    void menuItemChanged(scene::MenuItem& item) override;

    void buildMenu();
    void findCounts();
    void showCounts();
    int addItem(scene::MenuItem& item);
    void requestFrame();
    void paintFrame();

    scene::Form& form_;
    CanvasPainter painter_;
    std::function<void()> afterFrame_;
    std::vector<scene::MenuItem*> items_; // by the ids page.js knows them by
    // The side panel's counts, also as text for a screen reader.
    struct Count {
        const scene::Label* label;
        std::string name;
    };
    std::vector<Count> counts_;
    std::string countsShown_;
    long frameRequest_ = 0;
};

// Gives the page the pictures of the set, in order: each is the one of its
// id cut out of the sheet built into the page's code, decoded before the
// game's code runs.
void usePictures(std::span<const scene::PictureInfo> pictures);

// A shortcut as the menu shows it: "K", "1", "Alt+X"; empty for none.
std::string shortCutText(scene::ShortCut shortCut);

} // namespace web
