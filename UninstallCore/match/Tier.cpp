#include "UninstallCore/match/Tier.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto tierNames = platform::caseNames<Tier>("Tier", {
#define TIER(name, text) text,
#include "UninstallCore/match/Tier.def"
#undef TIER
});
// clang-format on

PLATFORM_CASE_CODEC(Tier, tierNames, tierNamed)

} // namespace uninstall
