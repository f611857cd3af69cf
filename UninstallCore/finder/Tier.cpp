/*
 * Gives tiers their text names and reads them back, for plain strings and for JSON, through one
 * shared table.
 */
#include "UninstallCore/finder/Tier.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// The size stands beside the list, so a new tier changes both.
static constexpr platform::CaseNames<Tier, 4> names{"Tier", {"certain", "likely", "kept", "info"}};

std::string_view rawValue(Tier tier)
{
    return names.name(tier);
}

std::optional<Tier> tierNamed(std::string_view raw)
{
    return names.named(raw);
}

void to_json(platform::JSON& json, Tier tier)
{
    json = names.encode(tier);
}

void from_json(const platform::JSON& json, Tier& tier)
{
    tier = names.decode(json);
}

} // namespace uninstall
