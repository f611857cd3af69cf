#pragma once

#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace uninstall {

/// An app known to be gone: removed by this program, lying in the Trash, or shown gone by what it
/// left (a container, an installer receipt).
struct RemovedApp {
    /// The bundle identifier as recorded.
    std::string id;
    /// The name to show for it.
    std::string name;
    /// The signing team of its code signature, when known.
    std::optional<std::string> team{};

    friend bool operator==(const RemovedApp&, const RemovedApp&) = default;
};

/// An object with "id", "name" and, when present, "team" (optional when decoding).
void to_json(platform::JSON& json, const RemovedApp& app);
void from_json(const platform::JSON& json, RemovedApp& app);

} // namespace uninstall

template <>
struct std::hash<uninstall::RemovedApp> {
    std::size_t operator()(const uninstall::RemovedApp& app) const noexcept;
};
