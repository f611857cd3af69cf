/*
 * Puts a journaled removal back where it came from. `putBack` marks the model as working and
 * restores the files on a background job; `finishPutBack` then runs on the main queue, repairs
 * launch jobs and Dock tiles, stamps the run in the journal, shows the outcome and loads afresh.
 * The working state spans both steps, so a second put back is refused until the first has
 * finished.
 */
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/dock/DockTiles.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>

namespace uninstall {

// Looks only at the front run, the newest. It must not be put back yet, must have entries, and
// must not be the run being swept.
bool UninstallModel::hasLastPutBackRun() const
{
    const auto& runs = journal().runs;
    if (runs.empty())
        return false;
    const auto& newest = runs.front();
    return !newest.putBack && !newest.entries.empty() && !(sweepingRun() && *sweepingRun() == newest.id);
}

std::optional<JournalRun> UninstallModel::lastPutBackRun() const
{
    // The check also rules out an empty journal, which makes `front` valid here.
    if (!hasLastPutBackRun())
        return std::nullopt;
    return journal().runs.front();
}

void UninstallModel::putBack(const JournalRun& run)
{
    if (working())
        return;
    // A run being swept is refused here too, since a caller can pass any run, not just the newest.
    if (sweepingRun() && *sweepingRun() == run.id)
        return;
    working.set(true);
    workingArea.set(area());
    workingIsPutBack.set(true);
    progress.set(std::nullopt);
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    // The job works on its own copy of the run and holds the model weakly; if the model is gone by
    // the end, the files are still restored but nothing is published.
    Task::start(Priority::userInitiated, [weak, run, env = env_, main = main_](std::stop_token) {
        auto restored = PutBack(env.fs(), env.trash(), env.rootTrash()).run(run);
        main->post([weak, run, restored = std::move(restored)] {
            if (const auto model = weak.lock())
                model->finishPutBack(run, restored);
        });
    });
}

// Takes the run by value, so stamping it below leaves the caller's copy alone.
void UninstallModel::finishPutBack(JournalRun run, PutBack::Result restored)
{
    // Apps that came back get their launch jobs enabled again.
    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    bool bundleBack = false;
    for (const auto& entry : restored.restored) {
        // Only app bundles have launch jobs and Dock tiles to bring back; other entries need no
        // more than their files.
        if (entry.kind != Kind::bundle)
            continue;
        bundleBack = true;
        if (!env_.launchStop())
            continue;
        // The bundle is read at its original path, where it stands again after the restore.
        if (const auto app = reader.read(entry.original))
            env_.launchStop()->forApp(*app, *env_.fs());
    }
    // Their Dock tiles return, in one write however many came back.
    if (run.dockTiles && bundleBack && env_.dock())
        if (const auto preferences = env_.dock()->read())
            (void)env_.dock()->write(DockTiles::restoring(*run.dockTiles, *preferences));

    // Only a run of which something came back counts as put back; the command still offers the rest.
    if (restored.countsAsPutBack()) {
        run.putBack = platform::Date::now();
        Journal next = journal();
        // The journal is published and saved only if the update took the run.
        if (next.update(run)) {
            journal.set(std::move(next));
            saveJournal(std::nullopt);
        }
    }
    working.set(false);
    workingArea.set(std::nullopt);

    // The outcome on screen is reused only if it belongs to this run; another run's outcome is not
    // overwritten by a successful put back.
    const bool shown = result() && result()->run.id == run.id;
    if (!restored.countsAsPutBack()) {
        // Nothing came back: the outcome tells each entry's reason, and nothing is announced.
        Outcome outcome =
            shown
                ? *result()
                : Outcome{
                      .run = run, .putBack = std::nullopt, .area = area(), .stayed = std::vector<Match>{}, .retry = {}};
        // Without a stamp here, as nothing came back, so the run can still be put back.
        outcome.run = run;
        outcome.putBack = std::move(restored);
        result.set(std::move(outcome));
    } else {
        const std::string done = Words::result::putBackDone(static_cast<Words::Count>(restored.restored.size()));
        if (shown) {
            Outcome outcome = *result();
            outcome.run = run;
            outcome.putBack = std::move(restored);
            result.set(std::move(outcome));
        } else {
            // No outcome of this run is on screen to carry the news, so a message does.
            message.set(done);
        }
        tessary::ui::Announce::post(done);
    }
    // Reached whether or not anything came back.
    load();
}

} // namespace uninstall
