/*
 * Turns matches into single lines of text for comparison; describe and matchAt both end in
 * MatchFacts::description, or in noMatch when there is nothing to describe.
 */
#include "testsupport/mac/MatchFacts.h"

#include "platform/json/JSON.h"

namespace testsupport {

MatchFacts MatchFacts::of(const uninstall::Match& match)
{
    // The path, node and size of the match are left out, so equal decisions about different items
    // compare equal. The values follow the order of the struct's fields.
    return {match.kind, match.tier, match.rule, match.reason, match.label, match.receipt};
}

std::string MatchFacts::description() const
{
    platform::JSON json;
    to_json(json, reason);
    std::string text(rawValue(kind));
    text.append(" ").append(rawValue(tier)).append(" ").append(rawValue(rule)).append(" ");
    text.append(platform::json::dump(json));
    if (label)
        text.append(" label=").append(*label);
    if (receipt)
        text.append(" receipt=").append(*receipt);
    return text;
}

std::string describe(const std::optional<MatchFacts>& facts) { return facts ? facts->description() : noMatch; }

std::string matchAt(const uninstall::Matcher::Builder& builder, const uninstall::ItemPath& path)
{
    const auto found = builder.matches().find(path);
    return found == builder.matches().end() ? noMatch : MatchFacts::of(found->second).description();
}

} // namespace testsupport
