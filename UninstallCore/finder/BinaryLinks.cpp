/*
 * Finds links in the command-line tool folders that lead into the app's bundle and adds them as
 * certain matches. A folder that fails its check is skipped and the others are still searched.
 */
#include "UninstallCore/finder/BinaryLinks.h"

namespace uninstall::finders {

void binaryLinks(Matcher::Builder& builder)
{
    for (const ItemPath& folder : builder.matcher().roots().binaries) {
        if (!builder.check(folder))
            continue;
        for (const auto& child : builder.listed(folder)) {
            if (!child.isLink())
                continue;
            const auto target = builder.fs().linkTarget(child.path);
            // Dots are resolved first, so a target such as /Applications/A.app/../B.app/tool does
            // not count as inside A.app.
            if (target && target->resolvingDots().isInside(builder.app().path))
                builder.add(child.path, Kind::binary, Tier::certain, Rule::r9, Reason::linkToBundle());
        }
    }
}

} // namespace uninstall::finders
