#pragma once

#include <filesystem>

namespace platform::graphics {

/// Whether the kernel offers a graphics device to draw with: a node of its direct rendering manager
/// ("card…" or "renderD…") in `devices`. Without one, OpenGL can only be a rasterizer in software.
bool hasDrawingDevice(const std::filesystem::path& devices = "/dev/dri");

} // namespace platform::graphics
