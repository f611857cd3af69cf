/*
 * Puts the direct entries of each temporary folder to the app's identifier rule; the tier is fixed
 * at certain, while rule and reason come from the match.
 */
#include "UninstallCore/finder/TemporaryFolders.h"

namespace uninstall::finders {

void temporaryFolderStep(Matcher::Builder& builder)
{
    for (const ItemPath& folder : builder.matcher().roots().temporary) {
        if (!builder.check(folder))
            continue;
        for (const auto& child : builder.listed(folder))
            if (auto match = builder.identifierRule(child.path.name()))
                builder.add(child.path, Kind::temporary, Tier::certain, match->rule, std::move(match->reason));
    }
}

} // namespace uninstall::finders
