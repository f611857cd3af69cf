/*
 * Finds the containers of the app's declared groups and decides whether each may go. A container
 * is certain when no other app of its group stays installed, otherwise kept with the sharers'
 * names. The group named by StoreFolders::appGroup also counts apps by team, and has its own rule
 * and shared reason.
 */
#include "UninstallCore/finder/GroupContainers.h"

#include "TessaryKit/store/StoreFolders.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"

#include <algorithm>

namespace uninstall::finders {

void groupContainers(Matcher::Builder& builder, const ItemPath& root)
{
    const ItemPath folder = placeIn(root, LibraryPlace::groupContainers);
    if (!builder.check(folder))
        return;
    const auto children = builder.listed(folder);
    const auto& installed = builder.matcher().installed();
    const std::string familyGroup = IDRules::folded(tessary::StoreFolders::appGroup);
    const std::string_view appGroup = tessary::StoreFolders::appGroup;
    // The team is the text before the first dot: "TEAM.group.x" gives "TEAM". With no dot the
    // whole text is taken.
    const std::string familyTeam(appGroup.substr(0, appGroup.find('.')));

    for (const std::string& group : builder.app().groupIDs()) {
        const std::string foldedGroup = IDRules::folded(group);
        const auto container = std::find_if(children.begin(), children.end(), [&](const auto& child) {
            return IDRules::folded(child.path.name()) == foldedGroup;
        });
        if (container == children.end())
            continue;

        // Holds pointers into the installed apps, so appsInGroup and apps() must hand out the same
        // objects: the duplicate test below compares addresses, and an app that both declares the
        // group and has the team is then listed once.
        std::vector<const AppIdentity*> sharers;
        for (const AppIdentity* other : installed.appsInGroup(group))
            if (builder.staysInstalled(*other))
                sharers.push_back(other);
        const bool family = foldedGroup == familyGroup;
        if (family) {
            // The family's apps share their group whether or not each declares it.
            for (const AppIdentity& other : installed.apps())
                if (other.teamID() == familyTeam && builder.staysInstalled(other) &&
                    std::find(sharers.begin(), sharers.end(), &other) == sharers.end())
                    sharers.push_back(&other);
        }

        // The rule follows the group alone, so it is the same whether the container is certain or
        // kept.
        const Rule rule = family ? Rule::r11 : Rule::r4;
        if (sharers.empty()) {
            builder.add(container->path, Kind::groupContainer, Tier::certain, rule, Reason::group(group));
            continue;
        }
        auto names = builder.sharerNames(sharers);
        builder.add(container->path, Kind::groupContainer, Tier::kept, rule,
                    family ? Reason::harrowlyShared(std::move(names)) : Reason::sharedGroup(std::move(names)));
    }
}

} // namespace uninstall::finders
