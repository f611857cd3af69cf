/*
 * Works out the bar under the shown area and carries its button and Stop back to the model.
 * FlowFacts::of copies what is needed from the model, and flowBar derives the busy line and passes
 * it to the builder for the area, which may put its own busy line there. The builders name the
 * action as a FlowCall or FlowStop value instead of a callback, so two bars can be compared. When
 * the user acts, perform and stop translate that value into a model call.
 */
#include "Uninstall/views/FlowBar/FlowBar.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"
#include "TessaryKit/text/FormattingLocale.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <limits>

namespace uninstall::views {

namespace {

PlanCounts countsOf(const Plan& plan)
{
    return {.ticked = static_cast<std::int64_t>(plan.ticked().size()),
            .movable = plan.movableCount(),
            .tickedSize = plan.tickedSize()};
}

// Without a plan the size reads as zero bytes. The meaning of total is the caller's: movable items
// for leftovers, known extensions for extensions.
std::string tickLine(const std::optional<PlanCounts>& plan, std::int64_t ticked, std::int64_t total)
{
    const std::string size = tessary::Formatting::bytes(plan ? plan->tickedSize : 0);
    return tessary::Copy::Ticks::tally(ticked, total, size);
}

/// The bar while apps that must quit first are still open: their names and the button that quits them.
FlowBarValue stillOpenBar(const FlowFacts& facts, std::optional<FlowBusy> busy, FlowCall forceQuit)
{
    return {.line = Words::note.stillOpen(facts.stuck),
            .action = Words::action.forceQuitUninstall(),
            .enabled = true,
            .returnKey = false,
            .busy = std::move(busy),
            .run = forceQuit};
}

FlowBarValue appsBar(const FlowFacts& facts, std::optional<FlowBusy> busy)
{
    // Apps that are still open come before everything else, so the force quit button shows
    // whatever the summary, the search or canUninstall say.
    if (!facts.stuck.empty())
        return stillOpenBar(facts, std::move(busy), FlowCall::forceQuitUninstall);
    FlowBarValue bar{
        .enabled = facts.canUninstall, .returnKey = false, .busy = std::move(busy), .run = FlowCall::uninstall};
    // All three conditions are needed: one ticked app is enough to go back to the summary of the
    // ticks, so the button does not name a chosen row while other apps are ticked.
    if (facts.finding && facts.tickedApps == 0 && facts.chosenName) {
        bar.line = *facts.chosenName;
        bar.action = Words::action.uninstallApp(*facts.chosenName);
        return bar;
    }
    // One app gives its name and size, two or more give the batch title. A summary without apps
    // falls through to the loading text or the row count, just as no summary does.
    const auto& summary = facts.summary;
    if (summary && summary->apps.size() == 1)
        bar.line = Words::isolated(summary->apps.front()) + ", " + tessary::Formatting::bytes(summary->tickedSize);
    else if (summary && summary->apps.size() > 1)
        bar.line = Words::summary::batchTitle(static_cast<std::int64_t>(summary->apps.size()), summary->tickedSize);
    else if (facts.loading)
        bar.line = Words::list::loading();
    else
        bar.line = Words::list::count(facts.visibleRows);
    // Follows the presence of the summary, not its number of apps, so the button can come from a
    // summary whose line fell through to the row count.
    bar.action = summary ? Words::action(summary->button) : Words::entries::action::uninstall();
    return bar;
}

FlowBarValue leftoversBar(const FlowFacts& facts, std::optional<FlowBusy> busy)
{
    // No plan counts as nothing ticked, which also turns the button off below.
    const std::int64_t ticked = facts.leftoverPlan ? facts.leftoverPlan->ticked : 0;
    // There is room for one busy line, so a removal running here keeps it and the search shows
    // only when nothing else does. Its progress is unknown, hence no value.
    if (!busy && !facts.leftoversAnswered)
        busy = FlowBusy{.sentence = Words::busy::leftovers(), .value = std::nullopt, .stop = FlowStop::leftoverSearch};
    return {.line = tickLine(facts.leftoverPlan, ticked, facts.leftoverPlan ? facts.leftoverPlan->movable : 0),
            .action = Words::action.removeLeftovers(ticked),
            .enabled = ticked > 0 && !facts.working,
            .returnKey = true,
            .busy = std::move(busy),
            .run = FlowCall::confirmSureLeftovers};
}

FlowBarValue extensionsBar(const FlowFacts& facts, std::optional<FlowBusy> busy)
{
    if (!facts.stuck.empty())
        return stillOpenBar(facts, std::move(busy), FlowCall::forceQuitRemoveExtensions);
    // The line counts the ticks themselves, while the button waits for the plan: ticks made before
    // the plan exists are shown but cannot be acted on yet.
    return {.line = tickLine(facts.extensionPlan, facts.extensionTicks, facts.extensions),
            .action = facts.extensionActionTitle,
            .enabled = facts.extensionPlan && facts.extensionPlan->ticked > 0 && !facts.working,
            .returnKey = false,
            .busy = std::move(busy),
            .run = FlowCall::removeExtensions};
}

FlowBarValue updatesBar(const FlowFacts& facts, std::optional<FlowBusy> busy)
{
    // A run in progress replaces any busy line passed in and turns the button off, so a second run
    // cannot be started from here.
    if (facts.updatingNow) {
        const std::int64_t total = facts.updateJobs;
        const std::int64_t finished = std::min(facts.updateJobsFinished, total);
        // Counts the job under way, not the finished ones: with 1 of 4 finished it shows 2 of 4
        // and a value of 0.25. With all 4 finished the cap keeps it at 4 of 4, and with no jobs
        // both numbers and the value are 0.
        const std::int64_t shown = std::min(finished + 1, total);
        const std::string sentence = Words::busy::updating(shown, total);
        const double value = total > 0 ? static_cast<double>(finished) / static_cast<double>(total) : 0.0;
        return {.line = sentence,
                .action = facts.updateActionTitle,
                .enabled = false,
                .returnKey = true,
                .busy = FlowBusy{.sentence = sentence, .value = value, .stop = FlowStop::updateRun},
                .run = FlowCall::none};
    }
    if (!busy && facts.checkingUpdates)
        busy = FlowBusy{.sentence = Words::busy::updates(), .value = std::nullopt, .stop = FlowStop::none};
    // The run is offered only when all three hold; otherwise the button falls back to checking for
    // updates.
    if (facts.hasUpdateReport && facts.updatesEnabled && facts.updatesFound) {
        const std::int64_t bytes = knownSizeSum(facts.tickedUpdateSizes);
        // The line counts apps without macOS, but the button tests anyUpdateTicked, so ticking
        // macOS alone shows 0 apps and still enables it.
        return {.line = Words::updates::barLine(facts.tickedUpdateApps, bytes),
                .action = facts.updateActionTitle,
                .enabled = facts.anyUpdateTicked && !facts.checkingUpdates,
                .returnKey = true,
                .busy = std::move(busy),
                .run = FlowCall::runUpdates};
    }
    std::string line = facts.hasUpdateReport  ? Words::updates::upToDate()
                       : facts.updatesEnabled ? Words::updates::notChecked()
                                              : Words::updates::off();
    return {.line = std::move(line),
            .action = Words::updates::check(),
            .enabled = facts.updatesEnabled && !facts.checkingUpdates,
            .returnKey = true,
            .busy = std::move(busy),
            .run = FlowCall::checkUpdates};
}

FlowBarValue logBar(const FlowFacts& facts, std::optional<FlowBusy> busy)
{
    // The count of runs is held back while the journal is being read, since it would be too low.
    return {.line = facts.readingJournal ? std::string(Words::log::reading()) : Words::line::runs(facts.runs),
            .action = Words::action.putBackLast(),
            .enabled = facts.canPutBackLast && !facts.working,
            .returnKey = true,
            .busy = std::move(busy),
            .run = FlowCall::putBackLast};
}

} // namespace

std::int64_t knownSizeSum(std::span<const std::optional<std::int64_t>> sizes)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0;
    for (const auto& size : sizes) {
        if (!size || *size < 0)
            continue;
        // Compares with the room left instead of adding first, because signed overflow is
        // undefined. Both numbers are at least 0 here, so the subtraction cannot overflow either.
        // If the sum is 5 below the maximum, a size of 5 reaches it exactly and a size of 6 is
        // held there.
        sum = *size > most - sum ? most : sum + *size;
    }
    return sum;
}

std::optional<FlowBusy> busyLine(const FlowFacts& facts)
{
    // An empty workingArea equals no area, so work without an area shows no busy line anywhere.
    if (!facts.working || facts.workingArea != facts.area)
        return std::nullopt;
    // The order matters: a put back is named first, then quitting, then checking, and the first
    // that applies hides the rest. The first two offer no Stop.
    if (facts.workingIsPutBack)
        return FlowBusy{.sentence = Words::busy::puttingBack(), .value = std::nullopt, .stop = FlowStop::none};
    if (facts.quittingNames)
        return FlowBusy{
            .sentence = Words::busy::quitting(*facts.quittingNames), .value = std::nullopt, .stop = FlowStop::none};
    // Before any progress the items are looked at before they move: no count of them is known yet.
    if (!facts.progress)
        return FlowBusy{
            .sentence = std::string(Words::busy::checking()), .value = std::nullopt, .stop = FlowStop::move};
    // With 3 of 4 items done the value is 0.75, and with 5 of 4 it is held at 1.0. A total below 1
    // gives 0.0, which also avoids dividing by zero. Without names to show, the sentence falls
    // back to the number of items.
    FlowBusy busy{.stop = FlowStop::move};
    busy.sentence = facts.workingNames.empty() ? Words::busy::moving(facts.progress->of)
                                               : Words::busy::uninstalling(facts.workingNames);
    // Items swept into the run after it started can count past the total: the bar stops full.
    busy.value =
        facts.progress->of < 1
            ? 0.0
            : std::min(1.0, static_cast<double>(facts.progress->done) / static_cast<double>(facts.progress->of));
    return busy;
}

FlowBarValue flowBar(const FlowFacts& facts)
{
    auto busy = busyLine(facts);
    switch (facts.area) {
    case Area::apps:
        return appsBar(facts, std::move(busy));
    case Area::leftovers:
        return leftoversBar(facts, std::move(busy));
    case Area::extensions:
        return extensionsBar(facts, std::move(busy));
    case Area::updates:
        return updatesBar(facts, std::move(busy));
    case Area::log:
        return logBar(facts, std::move(busy));
    }
    // Reached only by a value that matches none of the cases; the default bar is empty and
    // disabled, and its button does nothing.
    return {};
}

// Copies names, counts and flags out of the model, so the bar can be worked out from the facts
// without touching the model again.
FlowFacts FlowFacts::of(const UninstallModel& model)
{
    FlowFacts facts;
    facts.area = model.area();
    facts.working = model.working();
    facts.workingArea = model.workingArea();
    facts.workingIsPutBack = model.workingIsPutBack();
    facts.quittingNames = model.quittingNames();
    facts.progress = model.progress();
    facts.workingNames = model.workingNames();

    for (const Blocker& blocker : model.stuck())
        facts.stuck.push_back(blocker.name);
    facts.finding = model.finding();
    facts.tickedApps = static_cast<std::int64_t>(model.list().tickedPaths().size());
    if (const auto row = model.selectedRow())
        facts.chosenName = row->shownName();
    if (const auto& summary = model.summary()) {
        Summary shown{.apps = {}, .tickedSize = summary->plan().tickedSize(), .button = summary->button()};
        for (const AppIdentity& app : summary->plan().apps())
            shown.apps.push_back(app.title());
        facts.summary = std::move(shown);
    }
    facts.loading = model.loading();
    facts.visibleRows = static_cast<std::int64_t>(model.list().shownCount());
    facts.canUninstall = model.canUninstall();

    // Tests for an answer, not for its contents: a search that found nothing has still answered,
    // and its busy line ends.
    facts.leftoversAnswered = model.leftovers().has_value();
    if (const auto& plan = model.leftoverPlan())
        facts.leftoverPlan = countsOf(*plan);

    facts.extensionTicks = static_cast<std::int64_t>(model.extensionTicks().size());
    facts.extensions = static_cast<std::int64_t>(model.extensionsArea().known().size());
    if (const auto& plan = model.extensionPlan())
        facts.extensionPlan = countsOf(*plan);
    // Open browsers change the wording, so the user reads that they will be quit before pressing
    // the button.
    facts.extensionActionTitle = model.openBrowsers().empty()
                                     ? Words::action.removeExtensions(facts.extensionTicks)
                                     : Words::action.quitRemoveExtensions(model.openBrowsers(), facts.extensionTicks);

    facts.updatingNow = model.updatingNow();
    facts.updateJobs = static_cast<std::int64_t>(model.updateJobs().size());
    for (const ItemPath& job : model.updateJobs()) {
        // A job without a recorded step has not begun and counts as unfinished, as does one whose
        // step has not ended.
        const auto step = model.updateSteps().find(job);
        if (step != model.updateSteps().end() && ends(step->second))
            ++facts.updateJobsFinished;
    }
    facts.updatesEnabled = model.updateSettings().enabled;
    facts.checkingUpdates = model.checkingUpdates();
    bool macOSTicked = false;
    if (const auto& report = model.updateReport()) {
        facts.hasUpdateReport = true;
        facts.updatesFound = !report->found.empty();
        for (const UpdateFinding& finding : report->found) {
            if (!model.updateTicks().selected().contains(finding.app.path))
                continue;
            facts.anyUpdateTicked = true;
            // macOS is left out of the app count but still sets anyUpdateTicked and adds its size.
            // With macOS and two apps ticked, the count is 2 and there are three sizes.
            if (finding.source == UpdateFinding::Source::macOS)
                macOSTicked = true;
            else
                ++facts.tickedUpdateApps;
            facts.tickedUpdateSizes.push_back(finding.size);
        }
    }
    // Has to follow the loop, which settles the app count and the macOS flag that the title is
    // made from.
    facts.updateActionTitle = Words::updates::button(facts.tickedUpdateApps, macOSTicked, model.openForUpdate());

    facts.runs = static_cast<std::int64_t>(model.journal().runs.size());
    facts.readingJournal = model.readingJournal();
    facts.canPutBackLast = model.hasLastPutBackRun();
    return facts;
}

// Reads what it needs from the model at the moment of the press, since the facts behind the button
// may be older. The force quit calls differ from the plain ones only in passing true.
void perform(UninstallModel& model, FlowCall call)
{
    switch (call) {
    case FlowCall::none:
        return;
    case FlowCall::uninstall:
        model.uninstall(false);
        return;
    case FlowCall::forceQuitUninstall:
        model.uninstall(true);
        return;
    case FlowCall::putBackLast:
        // Asked again here because the journal may have changed since the button was drawn, and
        // front() must not be called on an empty list of runs.
        if (model.hasLastPutBackRun())
            model.putBack(model.journal().runs.front());
        return;
    case FlowCall::confirmSureLeftovers:
        model.confirmSureLeftovers(false);
        return;
    case FlowCall::removeExtensions:
        model.removeExtensions(false);
        return;
    case FlowCall::forceQuitRemoveExtensions:
        model.removeExtensions(true);
        return;
    case FlowCall::runUpdates:
        // The updates to run are the ones ticked now, not those counted when the bar was drawn.
        model.runUpdates(model.tickedUpdates());
        return;
    case FlowCall::checkUpdates:
        model.checkUpdates();
        return;
    }
}

void stop(UninstallModel& model, FlowStop stop)
{
    // A put back, the quitting of apps and a check for updates carry FlowStop::none, so nothing
    // reaches the model for them.
    switch (stop) {
    case FlowStop::none:
        return;
    case FlowStop::move:
        model.stopMove();
        return;
    case FlowStop::leftoverSearch:
        model.stopLeftoverSearch();
        return;
    case FlowStop::updateRun:
        model.updates().stopRun();
        return;
    }
}

} // namespace uninstall::views
