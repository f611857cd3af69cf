/*
 * Builds the case name table from Kind.def, the list that also makes the enum, so a name's
 * position equals its kind's value.
 */
#include "UninstallCore/match/Kind.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto kindNames = platform::caseNames<Kind>("Kind", {
#define KIND(name, text, group, removal) text,
#include "UninstallCore/match/Kind.def"
#undef KIND
});
// clang-format on

PLATFORM_CASE_CODEC(Kind, kindNames, kindNamed)

const std::array<Kind, 32>& allKinds()
{
    static constexpr auto all = kindNames.all();
    return all;
}

} // namespace uninstall
