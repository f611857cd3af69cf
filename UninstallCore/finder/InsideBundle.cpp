/*
 * Lists what the app's bundle carries within itself: login items, Safari extensions and system
 * extensions. Each is added at the info tier under Rule::bundle, straight from a folder listing,
 * without comparing identifiers.
 */
#include "UninstallCore/finder/InsideBundle.h"

namespace uninstall::finders {

void insideBundle(Matcher::Builder& builder)
{
    namespace plist = platform::plist;
    // Listed directly: the bundle's own folders are not the search's places, so nothing here is
    // recorded as unreadable.
    const ItemPath contents = builder.app().path.appending("Contents");
    for (const Node& child : builder.fs().children(contents.appending("Library/LoginItems")))
        if (child.isFolder())
            builder.add(child.path, Kind::loginItem, Tier::info, Rule::bundle,
                        Reason::declaredInside(child.path.name()));

    // Plug-ins need a closer look than the other two folders, where being a folder is enough: the
    // .appex ending is tested first, so Info.plist is read just for likely extensions.
    for (const Node& child : builder.fs().children(contents.appending("PlugIns"))) {
        if (!child.path.name().ends_with(".appex"))
            continue;
        const auto info = builder.fs().plist(child.path.appending("Contents/Info.plist"));
        if (!info)
            continue;
        const auto* extension = plist::dictionary(*info, "NSExtension");
        // A missing NSExtension dictionary leaves the point null, and the plug-in is then skipped
        // like one for another host.
        const auto* point = extension ? plist::string(*extension, "NSExtensionPointIdentifier") : nullptr;
        if (point && point->starts_with("com.apple.Safari"))
            builder.add(child.path, Kind::browserExtension, Tier::info, Rule::bundle, Reason::safariExtension());
    }

    for (const Node& child : builder.fs().children(contents.appending("Library/SystemExtensions")))
        if (child.isFolder())
            builder.add(child.path, Kind::systemExtension, Tier::info, Rule::bundle, Reason::systemExtension());
}

} // namespace uninstall::finders
