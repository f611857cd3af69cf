/*
 * Expands one macro list into the table of rule texts, from which the codec macro and allRules
 * take the names and cases.
 */
#include "UninstallCore/match/Rule.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto ruleNames = platform::caseNames<Rule>("Rule", {
#define RULE(name, text) text,
#include "UninstallCore/match/Rule.def"
#undef RULE
});
// clang-format on

PLATFORM_CASE_CODEC(Rule, ruleNames, ruleNamed)

const std::array<Rule, 21>& allRules()
{
    static constexpr auto all = ruleNames.all();
    return all;
}

} // namespace uninstall
