/*
 * Installs chosen updates, shows how each one goes, and lets the user put old versions back or
 * close the result card. A run works on a background job and reports steps through a queue; its
 * last block on the main thread drains that queue, then stores the outcomes and builds the card.
 * `updatingNow` keeps runs from overlapping, and `puttingBackUpdates` does the same for putting
 * back. Closing the card takes finished updates out of the report and has the rest looked at
 * again.
 */
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/model/state/UpdateStepQueue.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "UninstallCore/updates/UpdatePutBack.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <utility>

namespace uninstall {

namespace {

// An update handed over by opening something counts as finished just like an installed one, so
// closing the card drops its row too.
bool finishes(const UpdateStep& step)
{
    return std::holds_alternative<UpdateSteps::Updated>(step) || std::holds_alternative<UpdateSteps::Opened>(step);
}

} // namespace

// False without a report, for a path the report does not hold, and for an update whose route leads
// through the terminal.
bool UninstallModel::canRunUpdate(const ItemPath& path) const
{
    if (!updateReport())
        return false;
    const auto& found = updateReport()->found;
    const auto finding = std::find_if(found.begin(), found.end(),
                                      [&](const UpdateFinding& candidate) { return candidate.app.path == path; });
    return finding != found.end() && !std::holds_alternative<UpdateRoute::BrewInTerminal>(finding->route);
}

void UninstallModel::runUpdate(ItemPath path)
{
    if (!updateReport())
        return;
    for (const auto& finding : updateReport()->found)
        if (finding.app.path == path) {
            runUpdates({finding});
            return;
        }
}

// Does nothing for an empty list, during another run or with update checks off. Steps of rows
// outside this run are kept, while its own rows start as waiting.
void UninstallModel::runUpdates(std::vector<UpdateFinding> findings)
{
    if (findings.empty() || updatingNow() || !updateSettings().enabled)
        return;
    updatingNow.set(true);
    updateDone.set(std::nullopt);
    std::vector<ItemPath> jobs;
    auto steps = updateSteps();
    std::map<ItemPath, std::string> names;
    PathSet byBrew;
    for (const auto& finding : findings) {
        jobs.push_back(finding.app.path);
        steps.insert_or_assign(finding.app.path, UpdateSteps::Waiting{});
        names.emplace(finding.app.path, finding.app.title());
        if (std::holds_alternative<UpdateRoute::Brew>(finding.route))
            byBrew.insert(finding.app.path);
    }
    updateJobs.set(std::move(jobs));
    updateSteps.set(std::move(steps));

    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    // The job and the block it posts at the end share the queue, so it outlives whichever ends
    // first.
    auto queue = std::make_shared<UpdateStepQueue>(main_, weak);
    updateRunWork = Task::start(Priority::userInitiated, [weak, queue, findings = std::move(findings),
                                                          names = std::move(names), byBrew = std::move(byBrew),
                                                          door = installDoor(),
                                                          main = main_](std::stop_token stop) mutable {
        auto outcomes = UpdateRun::run(
            findings, *door, [queue](const ItemPath& path, const UpdateStep& step) { queue->push(path, step); }, stop);
        // Posted after the run's last report, so it follows every drain that report asked for.
        main->post([weak, queue, findings = std::move(findings), outcomes = std::move(outcomes),
                    names = std::move(names), byBrew = std::move(byBrew)]() mutable {
            // Steps still queued are applied before the final outcomes; drained later, they could
            // overwrite the results.
            queue->drain();
            if (const auto model = weak.lock())
                model->finishUpdateRun(findings, std::move(outcomes), std::move(names), byBrew);
        });
    });
}

void UninstallModel::finishUpdateRun(const std::vector<UpdateFinding>& findings,
                                     std::vector<UpdateRun::Outcome> outcomes, std::map<ItemPath, std::string> names,
                                     const PathSet& byBrew)
{
    // Final outcomes replace the steps reported on the way, and the run's flag, jobs and task are
    // cleared so that another run can start.
    auto steps = updateSteps();
    for (const auto& outcome : outcomes)
        steps.insert_or_assign(outcome.path, outcome.step);
    updateSteps.set(std::move(steps));
    updatingNow.set(false);
    updateJobs.set({});
    updateRunWork.reset();

    UpdateDone done{.outcomes = std::move(outcomes), .names = std::move(names)};
    const UpdateFinding* storeFinding = nullptr;
    int storeFindings = 0;
    for (const auto& finding : findings)
        if (const auto* store = std::get_if<UpdateRoute::AppStore>(&finding.route);
            store && store->trackID && *store->trackID > 0) {
            storeFinding = &finding;
            ++storeFindings;
        }
    // The app is named only when it is certain which one was opened. With two store findings of
    // which one opened, `storeFindings` is 2 and the card names none, as the pointer holds merely
    // the last one seen.
    if (done.storeOpenedCount() == 1 && storeFindings == 1)
        done.storeApp = storeFinding->app.title();
    // Counts successes alone: three updates by this route with one failure give 2.
    done.byBrew = std::count_if(done.outcomes.begin(), done.outcomes.end(), [&](const UpdateRun::Outcome& outcome) {
        return std::holds_alternative<UpdateSteps::Updated>(outcome.step) && byBrew.contains(outcome.path);
    });
    // Built before `done` is moved into the field, because the announcement and the notice below
    // still need the text.
    const std::string summary =
        Words::updates::done(done.updatedCount(), done.storeOpenedCount(), done.appOpenedCount(), done.storeApp);
    updateDone.set(std::move(done));
    tessary::ui::Announce::post(summary);
    if (!env_.isFixture() && !applicationActive)
        postUpdateNotice(summary, "updates.run");
}

// Works on a copy of the card, so the user may close it while the job runs. The flag turns away a
// second call until the first has reported back.
void UninstallModel::putBackOldVersions()
{
    if (!updateDone() || !updateDone()->canPutBack() || puttingBackUpdates)
        return;
    puttingBackUpdates = true;
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    Task::start(Priority::userInitiated,
                [weak, card = *updateDone(), door = installDoor(), main = main_](std::stop_token) mutable {
                    const auto back = std::int64_t(UpdateRun::putBack(card.outcomes, *door).size());
                    main->post([weak, card = std::move(card), back]() mutable {
                        const auto model = weak.lock();
                        if (!model)
                            return;
                        model->puttingBackUpdates = false;
                        // A card closed or replaced meanwhile stays so.
                        if (model->updateDone() == card) {
                            card.putBack = back;
                            model->updateDone.set(std::move(card));
                        }
                        tessary::ui::Announce::post(Words::updates::putBack(back));
                        // The list is loaded even when the card is gone, since the bundles on disk
                        // may have changed all the same.
                        model->load();
                    });
                });
}

// Without a card or a report there is nothing to sort out, and the card is just cleared.
void UninstallModel::closeUpdateDone()
{
    if (!updateDone() || !updateReport()) {
        updateDone.set(std::nullopt);
        return;
    }
    const UpdateDone card = *updateDone();
    PathSet finished;
    // Once old versions were put back, no update counts as finished, so every finding stays in the
    // report.
    if (!card.putBack)
        for (const auto& outcome : card.outcomes)
            if (finishes(outcome.step))
                finished.insert(outcome.path);
    UpdateReport report = *updateReport();
    std::erase_if(report.found, [&](const UpdateFinding& finding) { return finished.contains(finding.app.path); });
    keepFailedUpdateSteps(finished);
    // `publishReport` empties the steps, so the ones worth keeping are copied first and set again
    // after it.
    auto kept = updateSteps();
    updateDone.set(std::nullopt);
    publishReport(std::move(report));
    updateSteps.set(std::move(kept));
    // With at least one app updated the list itself is out of date and is loaded again; otherwise
    // refreshing what the updates wait for is enough.
    if (card.updatedCount() < 1)
        refreshAfterActivation();
    else
        load();
}

} // namespace uninstall
