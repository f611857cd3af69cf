/*
 * Matches crash reporter files to the app by executable name and adds them as certain. Since the
 * name is the sole evidence, the search gives up entirely when an installed app with another
 * identifier has the same executable name.
 */
#include "UninstallCore/finder/CrashReporterFiles.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/base/UUID.h"

namespace uninstall::finders {

void crashReporterFiles(Matcher::Builder& builder, const ItemPath& root)
{
    // An empty name would otherwise match a file called "_<UUID>.plist".
    if (!builder.app().executable || builder.app().executable->empty())
        return;
    const ItemPath folder = placeIn(root, LibraryPlace::crashReporter);
    if (!builder.check(folder))
        return;
    const std::string executable = IDRules::folded(*builder.app().executable);
    // The file names cannot tell two apps with one executable name apart.
    for (const AppIdentity& other : builder.matcher().installed().apps())
        if (other.executable && IDRules::folded(*other.executable) == executable &&
            IDRules::folded(other.bundleID) != builder.ownID())
            return;

    for (const Node& child : builder.fs().children(folder)) {
        const std::string name = child.path.name();
        if (child.kind != Node::Kind::file || !name.ends_with(".plist"))
            continue;
        // Drops the 6 characters of ".plist", whose presence was tested above.
        const std::string_view stem = std::string_view(name).substr(0, name.size() - 6);
        // Splits at the last underscore because the executable name may hold some itself:
        // "My_Tool_<UUID>" gives "My_Tool".
        const auto underscore = stem.rfind('_');
        if (underscore == std::string_view::npos || !platform::UUID::parse(stem.substr(underscore + 1)))
            continue;
        if (IDRules::folded(stem.substr(0, underscore)) == executable)
            builder.add(child.path, Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport());
    }
}

} // namespace uninstall::finders
