/*
 * Collects the data of a web app by putting one name test to the entries of a list of folders:
 * those of the Library table, then the web-app containers. Matcher::search ends after this step,
 * so none of the later finders add to or correct what is matched here.
 */
#include "UninstallCore/finder/SafariWebApp.h"

#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"

namespace uninstall::finders {

void safariWebApp(Matcher::Builder& builder)
{
    struct Place {
        ItemPath folder;
        Kind kind;
        bool byHost;
    };
    const ItemPath library = builder.matcher().roots().homeLibrary();
    std::vector<Place> places;
    for (const LibraryRow& row : libraryTable)
        places.push_back({placeIn(library, row.place), row.kind, row.byHost});
    places.push_back({placeIn(library, LibraryPlace::safariWebAppContainers), Kind::container, false});

    for (const Place& place : places) {
        if (!builder.check(place.folder))
            continue;
        // Only the app's own bundle identifier is compared, not the wider identifier rule, which
        // is why every hit can be certain under r1.
        for (const Node& child : builder.fs().children(place.folder))
            if (IDRules::nameMatches(child.path.name(), builder.app().bundleID, place.byHost))
                builder.add(child.path, place.kind, Tier::certain, Rule::r1, Reason::exactID(builder.app().bundleID));
    }
}

} // namespace uninstall::finders
