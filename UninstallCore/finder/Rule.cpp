/*
 * Turns rules into their text names and back, for plain strings and for JSON, with every function
 * going through the one table below.
 */
#include "UninstallCore/finder/Rule.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// The 21 entries are bundle, r1 to r19 and knownApp; allRules() repeats the number in its return
// type, so adding a rule changes both.
static constexpr platform::CaseNames<Rule, 21> names{
    "Rule",
    {"bundle", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "r16",
        "r17", "r18", "r19", "knownApp"},
};

std::string_view rawValue(Rule rule)
{
    return names.name(rule);
}

std::optional<Rule> ruleNamed(std::string_view raw)
{
    return names.named(raw);
}

const std::array<Rule, 21>& allRules()
{
    static constexpr auto all = names.all();
    return all;
}

void to_json(platform::JSON& json, Rule rule)
{
    json = names.encode(rule);
}

void from_json(const platform::JSON& json, Rule& rule)
{
    rule = names.decode(json);
}

} // namespace uninstall
