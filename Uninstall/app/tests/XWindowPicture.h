#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace apptests {

/// A window's pixels as the X server of `display` holds them, 0xRRGGBB row after row.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels = {};

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

/// Nothing when the display or the window cannot be read.
std::optional<WindowPicture> pictureOfWindow(const std::string& display, unsigned long window);

/// The first of the icons the window gives the desktop (_NET_WM_ICON), 0xAARRGGBB row after row;
/// nothing when it gives none or the display cannot be read.
std::optional<WindowPicture> iconOfWindow(const std::string& display, unsigned long window);

} // namespace apptests
