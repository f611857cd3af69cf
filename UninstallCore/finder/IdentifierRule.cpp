#include "UninstallCore/finder/IdentifierRule.h"

#include "UninstallCore/ownership/IDMatch.h"

namespace uninstall {

std::optional<IdentifierMatch> identifierRule(std::string_view found, const AppIdentity& app,
                                              const InstalledApps& installed, bool byHost)
{
    // The identifier rules decide whether the text belongs to the app; the finders number the rule by
    // its reason: the app's own identifier is rule 1, a nested or longer one rule 2.
    auto match = IDRules::matchID(found, app, installed, byHost);
    if (!match)
        return std::nullopt;
    const Rule rule = match->reason.is<Reason::ExactID>() ? Rule::r1 : Rule::r2;
    return IdentifierMatch{rule, std::move(match->reason)};
}

} // namespace uninstall
