#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// Which finder rule admitted a match: `bundle` for the thing being removed itself and what lies
/// inside an app bundle, `r1`...`r19` for the numbered rules of the finders, `knownApp` for an item
/// of the known-apps list. Never shown to the user; it takes part in a match's equality.
enum class Rule : std::uint8_t {
#define RULE(name, text) name,
#include "UninstallCore/match/Rule.def"
#undef RULE
};

std::string_view rawValue(Rule rule);
/// The rule with exactly this case name; nothing for any other text.
std::optional<Rule> ruleNamed(std::string_view raw);
const std::array<Rule, 21>& allRules();

void to_json(platform::JSON& json, Rule rule);
void from_json(const platform::JSON& json, Rule& rule);

} // namespace uninstall
