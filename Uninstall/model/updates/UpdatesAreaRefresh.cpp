/*
 * Two background passes keep the update state in `fields_` current: one finds which ticked apps
 * are running, the other drops findings that no longer hold once the app is activated again. Both
 * copy what they need on the calling side, work in a utility task and post the result back through
 * `main_`. The posted step locks a weak pointer and checks that the state is still the one it
 * started from, so a late result is dropped instead of overwriting newer state.
 */
#include "Uninstall/model/updates/UpdatesArea.h"

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/UpdateRecheck.h"

#include <algorithm>

namespace uninstall {

void UpdatesArea::refreshOpenForUpdate()
{
    // Raised before the early return too, so a job still out cannot refill a list that was just
    // cleared. With jobs 4 and 5 out, only 5 may publish, whichever lands last.
    const std::int64_t token = ++openToken_;
    std::vector<AppIdentity> candidates;
    if (fields_.updateReport())
        for (const auto& finding : fields_.updateReport()->found) {
            // Findings with other routes are left out, even when ticked.
            const bool installsHere = std::holds_alternative<UpdateRoute::Install>(finding.route) ||
                                      std::holds_alternative<UpdateRoute::Brew>(finding.route);
            if (installsHere && fields_.updateTicks().isSelected(finding.app.path))
                candidates.push_back(finding.app);
        }
    if (candidates.empty() || !env_.hasUpdateDoor()) {
        fields_.openForUpdate.set({});
        return;
    }
    const std::weak_ptr<UpdatesArea> weak = self_;
    Task::start(Priority::utility, [weak, token, candidates, door = env_.updateDoor(), main = main_](std::stop_token) {
        std::vector<std::string> open;
        for (const auto& app : candidates)
            if (door->running(app))
                open.push_back(app.title());
        main->post([weak, token, open = std::move(open)] {
            const auto area = weak.lock();
            if (area && area->openToken_ == token)
                area->fields_.openForUpdate.set(open);
        });
    });
}

void UpdatesArea::refreshAfterActivation()
{
    // A check, an update run or its result screen owns the report, so it is left alone.
    if (fields_.checkingUpdates() || fields_.updatingNow() || fields_.updateDone() || !fields_.updateReport() ||
        fields_.updateReport()->found.empty())
        return;
    const UpdateReport before = *fields_.updateReport();
    const bool rereadMacOS =
        !env_.isFixture() && std::any_of(before.found.begin(), before.found.end(), [](const UpdateFinding& finding) {
            return finding.source == UpdateFinding::Source::macOS;
        });
    const std::weak_ptr<UpdatesArea> weak = self_;
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    Task::start(Priority::utility, [weak, before, rereadMacOS, reader, main = main_](std::stop_token) {
        const auto current = currentVersions(before.found, reader);
        // Without a count read now, macOS findings stay.
        std::int64_t pending = 0;
        // Stays true when the reread is skipped or the plist gives nothing, which tells the filter
        // that `pending` of 0 is not a real count.
        bool unreadable = true;
        if (rereadMacOS)
            if (const auto preferences = reader.fs->plist(SystemUpdate::plistPath(reader.roots))) {
                pending = SystemUpdate::pending(*preferences);
                unreadable = false;
            }
        const UpdateReport after = UpdateRecheck::filter(before, current, pending, unreadable);
        main->post([weak, before, after] {
            const auto area = weak.lock();
            // The conditions are tested again since they can change while the job runs, and a
            // report that differs from `before` makes `after` outdated.
            if (!area || area->fields_.checkingUpdates() || area->fields_.updatingNow() || area->fields_.updateDone() ||
                area->fields_.updateReport() != before)
                return;
            PathSet kept;
            for (const auto& finding : after.found)
                kept.insert(finding.app.path);
            // A path counts as dropped only when no remaining finding names it.
            PathSet dropped;
            for (const auto& finding : before.found)
                if (!kept.contains(finding.app.path))
                    dropped.insert(finding.app.path);
            if (dropped.empty())
                return;
            auto ticks = area->fields_.updateTicks();
            // `toggle` flips the tick, so without the test an unticked path would become ticked.
            for (const auto& path : dropped)
                if (ticks.isSelected(path))
                    ticks.toggle(path);
            // Read before `setRows` replaces the rows, then chosen again if its row is still
            // there.
            const auto cursor = ticks.current();
            std::vector<ItemPath> rows;
            for (const auto& finding : after.found)
                rows.push_back(finding.app.path);
            ticks.setRows(std::move(rows));
            if (cursor)
                ticks.selectIfShown(*cursor);
            area->fields_.updateReport.set(after);
            area->fields_.updateTicks.set(std::move(ticks));
            area->dropUpdateSteps(dropped);
        });
    });
}

} // namespace uninstall
