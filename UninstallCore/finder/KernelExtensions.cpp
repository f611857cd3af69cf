/*
 * Adds the bundles ending in ".kext" directly inside the Extensions folder under `root` as certain
 * matches, when the identifier read from the bundle itself satisfies the app's identifier rule.
 */
#include "UninstallCore/finder/KernelExtensions.h"

#include "UninstallCore/catalog/BundleInfo.h"
#include "UninstallCore/places/LibraryPlace.h"

namespace uninstall::finders {

void kernelExtensions(Matcher::Builder& builder, const ItemPath& root)
{
    const ItemPath extensions = placeIn(root, LibraryPlace::extensions);
    if (!builder.check(extensions))
        return;
    for (const Node& child : builder.fs().children(extensions)) {
        if (!child.isFolder() || !child.path.name().ends_with(".kext"))
            continue;
        // The folder name plays no part in ownership, so an extension without a readable
        // identifier is passed over.
        const auto id = bundleIdentifier(builder.fs(), child.path);
        if (!id)
            continue;
        if (auto match = builder.identifierRule(*id))
            builder.add(child.path, Kind::kernelExtension, Tier::certain, match->rule, std::move(match->reason));
    }
}

} // namespace uninstall::finders
