#include "platform/system/Graphics.h"

#include <string>
#include <system_error>

namespace platform::graphics {

bool hasDrawingDevice(const std::filesystem::path& devices)
{
    // The nodes are named by the kernel: a card for each device, and a render node beside it on kernels
    // that have them. A folder that cannot be read has none.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(devices, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD"))
            return true;
    }
    return false;
}

} // namespace platform::graphics
