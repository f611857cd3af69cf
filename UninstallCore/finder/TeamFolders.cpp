/*
 * Finds folders that belong to the app through its signing team, in two passes over one Library.
 * The first takes entries that start with the team's prefix and settles whether they go or stay by
 * the other apps of that team. The second reads the certain group containers back from the
 * builder's matches, including those of earlier steps, and adds the scripts folder of the same
 * name. It therefore has to run after the step that matches group containers.
 */
#include "UninstallCore/finder/TeamFolders.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"

#include <algorithm>

namespace uninstall::finders {

namespace {

struct TeamPlace {
    LibraryPlace place;
    Kind kind;
};
constexpr TeamPlace teamPlaces[] = {
    {LibraryPlace::groupContainers, Kind::groupContainer},
    {LibraryPlace::applicationScripts, Kind::scripts},
};

} // namespace

void teamFolders(Matcher::Builder& builder, const ItemPath& root)
{
    const auto& team = builder.app().teamID();
    // An empty team would give the prefix ".", which fits every name that begins with a dot.
    // Leaving here skips the second pass as well.
    if (builder.app().signature.state != SignatureFacts::State::signed_ || !team || team->empty())
        return;
    const auto& installed = builder.matcher().installed();

    std::vector<const AppIdentity*> teammates;
    for (const AppIdentity& other : installed.apps())
        if (other.teamID() == team && builder.staysInstalled(other))
            teammates.push_back(&other);
    // The dot closes the team's name: team "AB12" takes "AB12.shared" but not "AB123.shared".
    const std::string prefix = *team + ".";

    for (const TeamPlace& place : teamPlaces) {
        const ItemPath folder = placeIn(root, place.place);
        if (!builder.check(folder))
            continue;
        for (const auto& child : builder.listed(folder)) {
            const std::string name = child.path.name();
            if (!name.starts_with(prefix) || builder.isMatched(child.path))
                continue;
            const auto& declaring = installed.appsInGroup(name);
            // A group that an app with a different identifier declares is passed over here,
            // whatever its prefix says. Another copy of the app has the same identifier and so
            // does not count as a different one.
            const bool otherDeclares = std::any_of(declaring.begin(), declaring.end(), [&](const AppIdentity* other) {
                return IDRules::folded(other->bundleID) != builder.ownID();
            });
            if (otherDeclares)
                continue;
            // With teammates left, the entry is still added, as kept, so that the findings carry
            // the names of the apps that share it.
            if (teammates.empty())
                builder.add(child.path, place.kind, Tier::certain, Rule::r4, Reason::group(name));
            else
                builder.add(child.path, place.kind, Tier::kept, Rule::r4,
                            Reason::sharedGroup(builder.sharerNames(teammates)));
        }
    }

    // The scripts folder of a group container goes with it; in path order, so the outcome does not
    // depend on the order the matches are held in.
    std::vector<std::string> groups;
    for (const auto& [path, match] : builder.matches())
        if (match.kind == Kind::groupContainer && match.tier == Tier::certain)
            groups.push_back(path.name());
    std::sort(groups.begin(), groups.end());
    const ItemPath scripts = placeIn(root, LibraryPlace::applicationScripts);
    if (groups.empty() || !builder.check(scripts))
        return;
    const auto children = builder.listed(scripts);
    for (const std::string& group : groups) {
        const std::string folded = IDRules::folded(group);
        const auto entry = std::find_if(children.begin(), children.end(), [&](const auto& child) {
            return IDRules::folded(child.path.name()) == folded;
        });
        // An entry matched earlier, by the first pass or another step, keeps the match it has.
        if (entry != children.end() && !builder.isMatched(entry->path))
            builder.add(entry->path, Kind::scripts, Tier::certain, Rule::r4, Reason::group(group));
    }
}

} // namespace uninstall::finders
