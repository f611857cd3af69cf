/*
 * Works out which launchd jobs an app's bundle brings along and drives them through the three
 * injected operations. `jobs` gathers the labels from the bundle on disk, and `stopAll` and
 * `forApp` walk that list, so the bundle must still be in place when either is called.
 * `stopMatches` is separate: it handles one launch agent already found by the search.
 */
#include "UninstallCore/finder/LaunchStop.h"

#include "UninstallCore/catalog/BundleInfo.h"
#include "UninstallCore/identifiers/IDRules.h"

#include <algorithm>
#include <unordered_set>

namespace uninstall {

std::vector<std::string> LaunchStop::jobs(const AppIdentity& app, const FileSystem& fs)
{
    std::unordered_set<std::string> declared;
    for (const auto& nested : app.nestedIDs)
        declared.insert(IDRules::folded(nested));

    std::vector<std::string> labels;
    // The comparison is folded but the label is stored as written: a declared "com.Example.Helper"
    // lets "com.example.helper" through in its own spelling.
    const auto take = [&](const std::optional<std::string>& label) {
        if (label && declared.contains(IDRules::folded(*label)))
            labels.push_back(*label);
    };
    const ItemPath library = app.path.appending("Contents/Library");
    for (const Node& child : fs.children(library.appending("LoginItems")))
        if (child.isFolder())
            take(bundleIdentifier(fs, child.path));
    for (const Node& child : fs.children(library.appending("LaunchAgents"))) {
        if (!child.path.name().ends_with(".plist"))
            continue;
        if (const auto job = fs.plist(child.path))
            if (const auto* label = platform::plist::string(*job, "Label"))
                take(*label);
    }
    std::sort(labels.begin(), labels.end());
    // `unique` removes only neighbouring duplicates, so the sort has to come first.
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    return labels;
}

void LaunchStop::stopAll(const AppIdentity& app, const FileSystem& fs) const
{
    for (const auto& label : jobs(app, fs)) {
        // Disabling comes first, so that launchd does not start the job again once it is stopped.
        disabler(label);
        // A job that will not stop must not hold up the removal of the bundle.
        (void)stopper(label);
    }
}

void LaunchStop::forApp(const AppIdentity& app, const FileSystem& fs) const
{
    for (const auto& label : jobs(app, fs))
        enabler(label);
}

std::optional<Skip> LaunchStop::stopMatches(const Match& match) const
{
    // Daemons and agents that need administrator rights are launchd's own to stop, never the user's.
    if (match.kind != Kind::launchAgent || match.needsRoot || !match.label)
        return std::nullopt;
    auto result = stopper(*match.label);
    // A job that was not loaded counts as success, like a stopped one.
    if (result.kind != Result::Case::failed)
        return std::nullopt;
    return Skip{match.path, Skip::Why::couldNotStop, std::move(result.reason)};
}

} // namespace uninstall
