/*
 * Finds the app's privileged helper tools by two signs: a file name that fits the identifier rule,
 * or being the program of a launch daemon already matched. Daemons must therefore be matched
 * before this runs.
 */
#include "UninstallCore/finder/PrivilegedTools.h"

#include "UninstallCore/finder/LaunchJobs.h"
#include "UninstallCore/places/LibraryPlace.h"

#include <unordered_set>

namespace uninstall::finders {

void privilegedTools(Matcher::Builder& builder, const ItemPath& root)
{
    const ItemPath tools = placeIn(root, LibraryPlace::privilegedHelperTools);
    if (!builder.check(tools))
        return;
    // The programs of the daemons matched so far, taken exactly as written.
    std::unordered_set<ItemPath> programs;
    // This loop only reads the matches; proposals wait until it ends, since inserting could
    // invalidate its iterators.
    for (const auto& [path, match] : builder.matches())
        if (match.kind == Kind::launchDaemon)
            if (const auto job = builder.fs().plist(path))
                if (auto program = jobProgram(*job))
                    programs.insert(ItemPath(*program));

    for (const auto& child : builder.listed(tools)) {
        // The name is tried first, so its rule and reason win when both signs hold.
        if (auto match = builder.identifierRule(child.path.name()))
            builder.add(child.path, Kind::helperTool, Tier::certain, match->rule, std::move(match->reason));
        else if (programs.contains(child.path))
            builder.add(child.path, Kind::helperTool, Tier::certain, Rule::r14, Reason::programInside());
    }
}

} // namespace uninstall::finders
