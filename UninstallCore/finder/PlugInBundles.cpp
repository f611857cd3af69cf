/*
 * Ties plug-in bundles to the app by the identifier read from each bundle, not by its file name.
 * For one Library root it walks the plug-in folders the builder can list and passes each
 * identifier to the builder's rule, whose answer supplies the rule and reason of the proposal.
 */
#include "UninstallCore/finder/PlugInBundles.h"

#include "UninstallCore/catalog/BundleInfo.h"
#include "UninstallCore/places/LibraryPlace.h"

namespace uninstall::finders {

namespace {

constexpr LibraryPlace plugInPlaces[] = {
    LibraryPlace::preferencePanes, LibraryPlace::quickLook,       LibraryPlace::spotlight,
    LibraryPlace::services,        LibraryPlace::screenSavers,    LibraryPlace::inputMethods,
    LibraryPlace::internetPlugIns, LibraryPlace::audioComponents, LibraryPlace::audioVST,
    LibraryPlace::audioVST3,       LibraryPlace::audioHAL,        LibraryPlace::audioCLAP};

} // namespace

void plugInBundles(Matcher::Builder& builder, const ItemPath& root)
{
    for (const LibraryPlace place : plugInPlaces) {
        const ItemPath folder = placeIn(root, place);
        if (!builder.check(folder))
            continue;
        for (const auto& child : builder.listed(folder)) {
            // Testing for a held match first saves reading the identifier of a bundle already
            // claimed.
            if (!child.isFolder() || builder.isMatched(child.path))
                continue;
            const auto id = bundleIdentifier(builder.fs(), child.path);
            if (!id)
                continue;
            if (auto match = builder.identifierRule(*id))
                builder.add(child.path, Kind::addOn, Tier::certain, match->rule, std::move(match->reason));
        }
    }
}

} // namespace uninstall::finders
