/*
 * Installs a list of findings, or that of one app, and looks after the result card that follows.
 * runUpdates marks the fields as busy and starts one background job; its steps travel through an
 * UpdateStepQueue, and its outcomes arrive in finishUpdateRun, which settles the steps and
 * publishes the card. From that card the old versions can be put back, and closeUpdateDone turns
 * what is left into a fresh report. The flags updatingNow, runWork_ and puttingBack_ change
 * outside the jobs, in the calls that start work and in the blocks posted back to the main queue.
 */
#include "Uninstall/model/updates/UpdateStepQueue.h"
#include "Uninstall/model/updates/UpdatesArea.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "UninstallCore/updates/UpdatePutBack.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <utility>

namespace uninstall {

namespace {

bool isFailure(const UpdateStep& step) { return std::holds_alternative<UpdateSteps::Failed>(step); }

// Opened counts as finished as well as Updated, so closeUpdateDone takes both kinds out of the
// report; other steps leave their finding in it.
bool finishes(const UpdateStep& step)
{
    return std::holds_alternative<UpdateSteps::Updated>(step) || std::holds_alternative<UpdateSteps::Opened>(step);
}

} // namespace

bool UpdatesArea::canRunUpdate(const ItemPath& path) const
{
    if (!fields_.updateReport())
        return false;
    const auto& found = fields_.updateReport()->found;
    const auto finding = std::find_if(found.begin(), found.end(),
                                      [&](const UpdateFinding& candidate) { return candidate.app.path == path; });
    return finding != found.end() && !std::holds_alternative<UpdateRoute::BrewInTerminal>(finding->route);
}

void UpdatesArea::runUpdate(ItemPath path)
{
    if (!fields_.updateReport())
        return;
    for (const auto& finding : fields_.updateReport()->found)
        if (finding.app.path == path) {
            runUpdates({finding});
            return;
        }
}

void UpdatesArea::runUpdates(std::vector<UpdateFinding> findings)
{
    if (findings.empty() || fields_.updatingNow() || !fields_.updateSettings().enabled)
        return;
    fields_.updatingNow.set(true);
    fields_.updateDone.set(std::nullopt);
    std::vector<ItemPath> jobs;
    // Starts from the current steps, so those of apps outside this run stay; each app in it goes
    // back to Waiting, even after an earlier failure.
    auto steps = fields_.updateSteps();
    std::map<ItemPath, std::string> names;
    PathSet byBrew;
    for (const auto& finding : findings) {
        jobs.push_back(finding.app.path);
        steps.insert_or_assign(finding.app.path, UpdateSteps::Waiting{});
        names.emplace(finding.app.path, finding.app.title());
        if (std::holds_alternative<UpdateRoute::Brew>(finding.route))
            byBrew.insert(finding.app.path);
    }
    fields_.updateJobs.set(std::move(jobs));
    fields_.updateSteps.set(std::move(steps));

    const std::weak_ptr<UpdatesArea> weak = self_;
    // The pointer aims at updateSteps but shares the ownership of the area, so the queue's weak
    // reference expires with the area and a late drain writes nothing.
    auto queue = std::make_shared<UpdateStepQueue>(
        main_, std::shared_ptr<UpdateStepQueue::Steps>(self_.lock(), &fields_.updateSteps));
    runWork_ = Task::start(Priority::userInitiated, [weak, queue, findings = std::move(findings),
                                                     names = std::move(names), byBrew = std::move(byBrew),
                                                     door = installDoor(), main = main_](std::stop_token stop) mutable {
        auto outcomes = UpdateRun::run(
            findings, *door, [queue](const ItemPath& path, const UpdateStep& step) { queue->push(path, step); }, stop);
        // Posted after the run's last report, so it follows every drain that report asked for.
        main->post([weak, queue, findings = std::move(findings), outcomes = std::move(outcomes),
                    names = std::move(names), byBrew = std::move(byBrew)]() mutable {
            // Empties the queue first, so no waiting step can overwrite the final ones set by
            // finishUpdateRun.
            queue->drain();
            if (const auto area = weak.lock())
                area->finishUpdateRun(findings, std::move(outcomes), std::move(names), byBrew);
        });
    });
}

void UpdatesArea::finishUpdateRun(const std::vector<UpdateFinding>& findings, std::vector<UpdateRun::Outcome> outcomes,
                                  std::map<ItemPath, std::string> names, const PathSet& byBrew)
{
    auto steps = fields_.updateSteps();
    // The outcomes overwrite the reported steps, so the steps and the card agree even where the
    // last report differed.
    for (const auto& outcome : outcomes)
        steps.insert_or_assign(outcome.path, outcome.step);
    fields_.updateSteps.set(std::move(steps));
    fields_.updatingNow.set(false);
    fields_.updateJobs.set({});
    // running() turns false only here, on the main queue, not when the job itself ends.
    runWork_.reset();

    UpdateDone done{.outcomes = std::move(outcomes), .names = std::move(names)};
    // The card names a store app only when there is no doubt which it is: one store opening
    // counted and one finding with a positive trackID. Two such findings with one opened leave
    // storeApp alone, because the count does not tell which of them it was.
    const UpdateFinding* storeFinding = nullptr;
    int storeFindings = 0;
    for (const auto& finding : findings)
        if (const auto* store = std::get_if<UpdateRoute::AppStore>(&finding.route);
            store && store->trackID && *store->trackID > 0) {
            storeFinding = &finding;
            ++storeFindings;
        }
    if (done.storeOpenedCount() == 1 && storeFindings == 1)
        done.storeApp = storeFinding->app.title();
    // Counts the Brew-routed apps that were really updated: with three of them, two Updated and
    // one Failed, byBrew is 2.
    done.byBrew = std::count_if(done.outcomes.begin(), done.outcomes.end(), [&](const UpdateRun::Outcome& outcome) {
        return std::holds_alternative<UpdateSteps::Updated>(outcome.step) && byBrew.contains(outcome.path);
    });
    const std::string summary =
        Words::updates::done(done.updatedCount(), done.storeOpenedCount(), done.appOpenedCount(), done.storeApp);
    fields_.updateDone.set(std::move(done));
    tessary::ui::Announce::post(summary);
    if (!env_.isFixture() && !applicationActive)
        postUpdateNotice(summary, "updates.run");
}

void UpdatesArea::stopRun()
{
    // Only signals the stop; runWork_ stays set until finishUpdateRun, which also receives the
    // outcomes of a stopped run.
    if (runWork_)
        runWork_->cancel();
}

void UpdatesArea::putBackOldVersions()
{
    if (!fields_.updateDone() || !fields_.updateDone()->canPutBack() || puttingBack_)
        return;
    puttingBack_ = true;
    const std::weak_ptr<UpdatesArea> weak = self_;
    Task::start(Priority::userInitiated,
                [weak, card = *fields_.updateDone(), door = installDoor(), main = main_](std::stop_token) mutable {
                    const auto back = std::int64_t(UpdateRun::putBack(card.outcomes, *door).size());
                    main->post([weak, card = std::move(card), back]() mutable {
                        const auto area = weak.lock();
                        if (!area)
                            return;
                        area->puttingBack_ = false;
                        // A card closed or replaced meanwhile stays so.
                        if (area->fields_.updateDone() == card) {
                            card.putBack = back;
                            area->fields_.updateDone.set(std::move(card));
                        }
                        tessary::ui::Announce::post(Words::updates::putBack(back));
                        // Reported even when the card is gone, since the apps on disk may have
                        // changed all the same.
                        area->appsChanged();
                    });
                });
}

void UpdatesArea::closeUpdateDone()
{
    if (!fields_.updateDone() || !fields_.updateReport()) {
        fields_.updateDone.set(std::nullopt);
        return;
    }
    const UpdateDone card = *fields_.updateDone();
    PathSet finished;
    // With putBack set, finished stays empty, so no finding leaves the report.
    if (!card.putBack)
        for (const auto& outcome : card.outcomes)
            if (finishes(outcome.step))
                finished.insert(outcome.path);
    UpdateReport report = *fields_.updateReport();
    std::erase_if(report.found, [&](const UpdateFinding& finding) { return finished.contains(finding.app.path); });
    keepFailedUpdateSteps(finished);
    // publishReport clears the steps, so the failed ones are saved here and set again after it.
    auto kept = fields_.updateSteps();
    fields_.updateDone.set(std::nullopt);
    publishReport(std::move(report));
    fields_.updateSteps.set(std::move(kept));
    // refreshAfterActivation does nothing while a result card shows, so updateDone has to be
    // cleared before this point.
    if (card.updatedCount() < 1)
        refreshAfterActivation();
    else
        appsChanged();
}

void UpdatesArea::dropUpdateSteps(const PathSet& gone)
{
    auto steps = fields_.updateSteps();
    std::erase_if(steps, [&](const auto& entry) { return gone.contains(entry.first); });
    fields_.updateSteps.set(std::move(steps));
}

void UpdatesArea::keepFailedUpdateSteps(const PathSet& finished)
{
    auto steps = fields_.updateSteps();
    std::erase_if(steps, [&](const auto& entry) { return !isFailure(entry.second) || finished.contains(entry.first); });
    fields_.updateSteps.set(std::move(steps));
}

} // namespace uninstall
