#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// What a found item is. The case names are stored (the journal records every moved item's kind),
/// so they never change; the order is the order of `allKinds`.
enum class Kind : std::uint8_t {
#define KIND(name, text, group, removal) name,
#include "UninstallCore/match/Kind.def"
#undef KIND
};

std::string_view rawValue(Kind kind);
/// The kind with exactly this case name; nothing for any other text.
std::optional<Kind> kindNamed(std::string_view raw);
const std::array<Kind, 32>& allKinds();

void to_json(platform::JSON& json, Kind kind);
void from_json(const platform::JSON& json, Kind& kind);

} // namespace uninstall
