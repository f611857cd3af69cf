// The order in which one search visits the places of the Mac. Later steps build on what earlier ones
// found (launchd jobs run programs in certain matches, host manifests name them, the promotion pass
// works on the named-like folders of both Libraries), so the order is part of the result. Each step
// is a finder of its own, declared in the header named after it.

#include "UninstallCore/finder/Matcher.h"

#include "UninstallCore/finder/BinaryLinks.h"
#include "UninstallCore/finder/CrashReporterFiles.h"
#include "UninstallCore/finder/CrashReports.h"
#include "UninstallCore/finder/Cutoff.h"
#include "UninstallCore/finder/GroupContainers.h"
#include "UninstallCore/finder/InsideBundle.h"
#include "UninstallCore/finder/KernelExtensions.h"
#include "UninstallCore/finder/KnownAppPaths.h"
#include "UninstallCore/finder/LaunchJobs.h"
#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/finder/Listings.h"
#include "UninstallCore/finder/NativeHosts.h"
#include "UninstallCore/finder/PlugInBundles.h"
#include "UninstallCore/finder/PrivilegedTools.h"
#include "UninstallCore/finder/PromoteNamedLike.h"
#include "UninstallCore/finder/ReceiptFiles.h"
#include "UninstallCore/finder/SafariWebApp.h"
#include "UninstallCore/finder/TeamFolders.h"
#include "UninstallCore/finder/TemporaryFolders.h"
#include "UninstallCore/finder/UUIDContainers.h"
#include "UninstallCore/ownership/IDMatch.h"

namespace uninstall {

Findings Matcher::search(const AppIdentity& app, const std::set<std::string>& alsoRemoving,
                         std::function<bool()> late) const
{
    if (!late)
        late = [] { return false; };
    auto view = std::make_shared<Cutoff>(std::make_shared<Listings>(fs_), std::move(late));
    Builder builder(*this, app, alsoRemoving, std::move(view));

    builder.add(app.path, Kind::bundle, Tier::certain, Rule::bundle, Reason::theApp());
    if (!IDRules::usableID(app))
        return builder.finish();
    if (app.webApp) {
        finders::safariWebApp(builder);
        return builder.finish();
    }

    const ItemPath userLibrary = roots_.homeLibrary();
    for (const ItemPath& root : {userLibrary, roots_.localLibrary}) {
        const bool user = root.string() == userLibrary.string();
        finders::libraryTableStep(builder, root, user);
        if (user) {
            finders::groupContainers(builder, root);
            finders::teamFolders(builder, root);
            finders::uuidContainers(builder, root);
            finders::crashReporterFiles(builder, root);
        }
        finders::nativeHosts(builder, root);
        finders::plugInBundles(builder, root);
        finders::crashReports(builder, root);
        finders::launchJobs(builder, root, LibraryPlace::launchAgents, Kind::launchAgent);
        if (!user) {
            finders::launchJobs(builder, root, LibraryPlace::launchDaemons, Kind::launchDaemon);
            finders::privilegedTools(builder, root);
            finders::kernelExtensions(builder, root);
        }
    }
    finders::temporaryFolderStep(builder);
    finders::binaryLinks(builder);
    finders::promoteNamedLike(builder);
    finders::receiptFiles(builder);
    finders::knownAppPaths(builder);
    finders::insideBundle(builder);
    return builder.finish();
}

} // namespace uninstall
