#pragma once

#include <span>
#include <string_view>

namespace web {

// A picture file built into the page's code (assets/<id>.png), so that the
// page fetches no picture of its own before its first frame.
struct EmbeddedPicture {
    std::string_view id;
    std::span<const unsigned char> bytes;
};

// The PNG file of the picture with this id; empty if none is built in.
std::span<const unsigned char> embeddedPicture(std::string_view id);

} // namespace web
