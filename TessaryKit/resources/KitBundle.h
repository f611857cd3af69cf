#pragma once

#include "platform/resources/ResourceBundle.h"

#include <string>

namespace tessary {

/// The kit's resources ("TessaryKit_TessaryKit.bundle": the string tables of the kit's texts and the
/// catalog of the family's apps), found once per process: in the program's resources, then beside the
/// kit's code, then beside the program. A missing bundle stops the program.
class BundleFinder {
public:
    static const platform::ResourceBundle& kitBundle();
    /// Points the lookup at a bundle folder; effective only before the first use.
    static void useFolder(std::string folder);
};

/// The kit's resource bundle.
inline const platform::ResourceBundle& kitBundle() { return BundleFinder::kitBundle(); }

} // namespace tessary
