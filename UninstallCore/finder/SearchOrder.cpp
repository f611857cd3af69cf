// The order in which one search visits the places of the Mac. Later steps build on what earlier ones
// found (launchd jobs run programs in certain matches, host manifests name them, the promotion pass
// works on the named-like folders of both Libraries), so the order is part of the result.

#include "UninstallCore/finder/Matcher.h"

#include "UninstallCore/finder/Cutoff.h"
#include "UninstallCore/finder/Listings.h"
#include "UninstallCore/identifiers/IDRules.h"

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
        builder.safariWebApp();
        return builder.finish();
    }

    const ItemPath userLibrary = roots_.homeLibrary();
    for (const ItemPath& root : {userLibrary, roots_.localLibrary}) {
        const bool user = root.string() == userLibrary.string();
        builder.libraryTableStep(root, user);
        if (user) {
            builder.groupContainers(root);
            builder.teamFolders(root);
            builder.uuidContainers(root);
            builder.crashReporterFiles(root);
        }
        builder.nativeHosts(root);
        builder.plugInBundles(root);
        builder.crashReports(root.appending("Logs/DiagnosticReports"));
        builder.launchJobs(root, "LaunchAgents", Kind::launchAgent);
        if (!user) {
            builder.launchJobs(root, "LaunchDaemons", Kind::launchDaemon);
            builder.privilegedTools(root);
            builder.kernelExtensions(root);
        }
    }
    builder.temporaryFolderStep();
    builder.binaryLinks();
    builder.promoteNamedLike();
    builder.receiptFiles();
    builder.knownAppPaths();
    builder.insideBundle();
    return builder.finish();
}

} // namespace uninstall
