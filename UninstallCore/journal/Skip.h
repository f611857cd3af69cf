#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall {

/// One item of a removal that did not move, and why. Stored in the journal.
struct Skip {
    /// The case names are stored in the journal, so they never change.
    enum class Why : std::uint8_t {
#define SKIP_WHY(name, text) name,
#include "UninstallCore/journal/SkipWhy.def"
#undef SKIP_WHY
    };

    ItemPath path{};
    Why why = Why::failed;
    /// The system's description of a failure, or another failure text such as launchd's.
    std::optional<std::string> detail{};

    friend bool operator==(const Skip&, const Skip&) = default;
};

std::string_view rawValue(Skip::Why why);
/// The reason with exactly this case name; nothing for any other text.
std::optional<Skip::Why> skipWhyNamed(std::string_view raw);

void to_json(platform::JSON& json, Skip::Why why);
void from_json(const platform::JSON& json, Skip::Why& why);
/// An object with "path", "why" and, only when present, "detail".
void to_json(platform::JSON& json, const Skip& skip);
void from_json(const platform::JSON& json, Skip& skip);

} // namespace uninstall

template <>
struct std::hash<uninstall::Skip> {
    std::size_t operator()(const uninstall::Skip& skip) const noexcept;
};
