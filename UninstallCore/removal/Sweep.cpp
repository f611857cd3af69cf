/*
 * Finds what the given apps have on disk again and moves it to the Trash in a run of its own.
 * Matches pass from search, one app at a time, through findings, which keeps the sure ones, to
 * run, which filters once more and hands an approved plan to Remover. Afterwards merge joins such
 * a run to another one, and plan carries the user's ticks over to newer findings.
 */
#include "UninstallCore/removal/Sweep.h"

#include "UninstallCore/finder/Cutoff.h"
#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/finder/Listings.h"
#include "UninstallCore/finder/SafariWebApp.h"
#include "UninstallCore/ownership/IDMatch.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/Preview.h"
#include "UninstallCore/removal/Remover.h"
#include "platform/text/Unicode.h"

namespace uninstall::Sweep {

std::vector<Match> search(const AppIdentity& app, const std::set<std::string>& alsoRemoving, const Matcher& matcher)
{
    auto view = std::make_shared<Cutoff>(std::make_shared<Listings>(matcher.fs()), [] { return false; });
    Matcher::Builder builder(matcher, app, alsoRemoving, std::move(view));
    // Without a usable identifier there is nothing to match names by, so the app gives no matches.
    if (!IDRules::usableID(app))
        return {};
    if (app.webApp)
        finders::safariWebApp(builder);
    else
        for (const ItemPath& root : matcher.roots().libraries())
            finders::libraryTableWalk(builder, root, root == matcher.roots().homeLibrary(), nullptr);
    return builder.finish().matches;
}

std::vector<Match> findings(const std::vector<AppIdentity>& apps, const Matcher& matcher)
{
    // All identifiers are gathered before the first search, so with two apps the search of the
    // first already knows of the second.
    std::set<std::string> alsoRemoving;
    for (const AppIdentity& app : apps)
        alsoRemoving.insert(platform::unicode::lowercased(app.bundleID));
    std::vector<Match> found;
    for (const AppIdentity& app : apps)
        for (Match& match : search(app, alsoRemoving, matcher))
            if (match.tier == Tier::certain && !match.clash && match.kind != Kind::receipt)
                found.push_back(std::move(match));
    return found;
}

std::optional<JournalRun> run(const std::vector<AppIdentity>& apps, const Matcher& matcher, TrashRef trash,
                              const Safety& safety, const std::unordered_set<ItemPath>& skip, MoveObserver* observer)
{
    std::vector<Match> items;
    for (Match& match : findings(apps, matcher))
        if (!match.needsRoot && !skip.contains(match.path))
            items.push_back(std::move(match));
    if (items.empty())
        return std::nullopt;
    // Filled before the plan takes the items, since the move below leaves the vector without them.
    // Remover leaves any item outside this set in place.
    std::unordered_set<ItemPath> current;
    for (const Match& match : items)
        current.insert(match.path);
    Plan plan(Purpose::uninstall, {}, std::move(items));
    auto approval = Approval::of(Preview::forSweep(std::move(plan), *trash, safety, {.fs = matcher.fs().get()}));
    if (!approval)
        return std::nullopt;
    // No root Trash is passed, which fits because items that need administrator rights were
    // dropped above.
    const Remover remover(matcher.fs(), std::move(trash), safety);
    return remover.runLeftovers(*approval, current, observer);
}

void merge(const JournalRun& sweep, JournalRun& into)
{
    into.entries.insert(into.entries.end(), sweep.entries.begin(), sweep.entries.end());
    into.skipped.insert(into.skipped.end(), sweep.skipped.begin(), sweep.skipped.end());
}

Plan plan(const std::vector<Findings>& findings, const Plan& keeping)
{
    Plan fresh = [&] {
        if (keeping.purpose() == Purpose::uninstall)
            return Plan(findings);
        std::vector<AppIdentity> apps;
        std::vector<Match> items;
        for (const Findings& found : findings) {
            apps.push_back(found.app);
            items.insert(items.end(), found.matches.begin(), found.matches.end());
        }
        return Plan(keeping.purpose(), std::move(apps), std::move(items));
    }();
    // Ticks are copied in both states, so an unticked item stays unticked. Weaker items keep
    // whatever the fresh plan gives them.
    for (const Match& item : keeping.items())
        if (item.isLikelyOrBetter())
            fresh.setTick(item.path, keeping.isTicked(item.path));
    return fresh;
}

} // namespace uninstall::Sweep
