#pragma once

#include "platform/time/Date.h"

#include <optional>
#include <string>

namespace uninstall {

/// The system's record of when a file was last used.
struct Spotlight {
    /// The last-used date the system keeps for the path; nothing when it keeps none. This system keeps
    /// no such record, so the answer is always nothing and use is told by the other signs alone.
    static std::optional<platform::Date> lastUsed(const std::string& path);
};

} // namespace uninstall
