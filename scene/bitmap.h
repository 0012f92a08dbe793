#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace scene {

// What the scene knows of a picture: its name and its pixel size. The pixels
// themselves belong to whoever draws the scene, who is handed the whole
// picture set and finds a picture by its place in it.
struct PictureInfo {
    std::string_view id;
    int width;
    int height;
};

// A picture held by an image control. Copying one copies the handle; the
// pixels are shared and never change, so two holders stay independent.
class Bitmap {
public:
    constexpr Bitmap() = default;
    constexpr explicit Bitmap(const PictureInfo& info) : info_(&info) {}

    constexpr bool isEmpty() const { return info_ == nullptr; }
    constexpr int width() const { return info_ ? info_->width : 0; }
    constexpr int height() const { return info_ ? info_->height : 0; }
    constexpr std::string_view id() const { return info_ ? info_->id : std::string_view{"none"}; }
    constexpr const PictureInfo* info() const { return info_; }

    friend constexpr bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    const PictureInfo* info_ = nullptr;
};

// A picture's place in a picture set; -1 for none, or one of another set.
inline std::ptrdiff_t placeIn(const Bitmap& bitmap, std::span<const PictureInfo> set)
{
    const std::less<const PictureInfo*> before;
    const PictureInfo* info = bitmap.info();
    return info && !before(info, set.data()) && before(info, set.data() + set.size()) ? info - set.data()
                                                                                      : -1;
}

} // namespace scene
