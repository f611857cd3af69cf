#pragma once

#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// How sure the attribution of a found item to an app is. Only `certain` and `likely` items can be
/// ticked for removal; `kept` items stay because something else still uses them, `info` items lie
/// inside the app's bundle and go with it.
enum class Tier : std::uint8_t {
#define TIER(name, text) name,
#include "UninstallCore/match/Tier.def"
#undef TIER
};

std::string_view rawValue(Tier tier);
/// The tier with exactly this case name; nothing for any other text.
std::optional<Tier> tierNamed(std::string_view raw);

void to_json(platform::JSON& json, Tier tier);
void from_json(const platform::JSON& json, Tier& tier);

} // namespace uninstall
