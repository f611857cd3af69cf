/*
 * Adds the existing paths that the known-apps list gives for the app's bundle identifier, as
 * likely matches; without a source for that identifier it adds nothing.
 */
#include "UninstallCore/finder/KnownAppPaths.h"

namespace uninstall::finders {

void knownAppPaths(Matcher::Builder& builder)
{
    const auto& knownApps = builder.matcher().knownApps();
    const auto source = knownApps.source(builder.app().bundleID);
    if (!source)
        return;
    for (const ItemPath& place : knownApps.paths(builder.app().bundleID))
        if (builder.fs().exists(place))
            builder.add(place, Kind::support, Tier::likely, Rule::knownApp, Reason::knownApp(*source));
}

} // namespace uninstall::finders
